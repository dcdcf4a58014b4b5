#pragma once

#include "platform/clock.h"

#include <QtCore/QDateTime>

// A clock that stands still until the test moves it; installed for the whole process while
// it lives.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 nowMs = QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch())
        : m_now(nowMs)
    {
        Clock::setInstance(this);
    }
    explicit ManualClock(const QDateTime& now) : ManualClock(now.toMSecsSinceEpoch()) {}
    ~ManualClock() override { Clock::setInstance(nullptr); }

    qint64 nowMs() const override { return m_now; }
    void set(qint64 ms) { m_now = ms; }
    void set(const QDateTime& t) { m_now = t.toMSecsSinceEpoch(); }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};
