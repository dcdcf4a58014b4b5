#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>

// Watches the interface thread while awaited work runs: a 1 ms timer whose lateness is the
// longest the thread was kept from its events. The worst lateness goes into `worstNs`, kept by
// the benchmark across its iterations; a turn timed by hand (a press) is added with note().
class InterfaceStallWatch
{
public:
    explicit InterfaceStallWatch(qint64& worstNs) : m_worstNs(worstNs)
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] {
            note(m_sinceTick.nsecsElapsed() - 1'000'000);
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_sinceTick.start();
        m_tick.start();
    }
    void stop() { m_tick.stop(); }
    void note(qint64 ns) { m_worstNs = std::max(m_worstNs, ns); }

private:
    qint64& m_worstNs;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
};
