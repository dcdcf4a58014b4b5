/*
 * Supplies timers from a process-wide factory that is either the Qt one or an installed
 * replacement. Qt timers fire from the event loop; manual ones are plain records of deadline and
 * state, which advance() searches and fires as it moves the factory's clock. The manual factory
 * holds raw pointers to timers that its callers own, so each side tells the other when it is
 * destroyed.
 */
#include "platform/timer.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <limits>

namespace {

TimerFactory* g_installedTimers = nullptr;

class QtTimer final : public Timer
{
public:
    QtTimer(TimerFactory::Kind kind, std::function<void()> onTimeout) : m_onTimeout(std::move(onTimeout))
    {
        m_timer.setSingleShot(kind == TimerFactory::Kind::SingleShot);
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Calling an empty std::function would throw, so a timer without a callback just runs
            // out.
            if (m_onTimeout)
                m_onTimeout();
        });
    }

    void start(qint64 intervalMs) override
    {
        // QTimer counts in int milliseconds: a negative interval becomes 0 and a longer one is cut
        // to 2147483647, about 24.8 days, instead of wrapping.
        m_timer.start(int(std::clamp<qint64>(intervalMs, 0, std::numeric_limits<int>::max())));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    qint64 intervalMs() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace

TimerFactory& TimerFactory::instance()
{
    static QtTimerFactory real;
    return g_installedTimers ? *g_installedTimers : static_cast<TimerFactory&>(real);
}

void TimerFactory::setInstance(TimerFactory* factory)
{
    g_installedTimers = factory;
}

std::unique_ptr<Timer> QtTimerFactory::create(Kind kind, std::function<void()> onTimeout)
{
    return std::make_unique<QtTimer>(kind, std::move(onTimeout));
}

class ManualTimerFactory::ManualTimer final : public Timer
{
public:
    ManualTimer(ManualTimerFactory* factory, Kind kind, std::function<void()> onTimeout)
        : m_factory(factory), m_kind(kind), m_onTimeout(std::move(onTimeout))
    {
    }
    ~ManualTimer() override
    {
        // Null once the factory has gone first; otherwise the factory would keep a dangling
        // pointer.
        if (m_factory)
            m_factory->forget(this);
    }

    void start(qint64 intervalMs) override
    {
        m_interval = std::max<qint64>(0, intervalMs);
        m_deadline = (m_factory ? m_factory->m_now : 0) + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    qint64 intervalMs() const override { return m_interval; }

    ManualTimerFactory* m_factory;
    Kind m_kind;
    std::function<void()> m_onTimeout;
    qint64 m_interval = 0;
    qint64 m_deadline = 0;
    bool m_active = false;
};

ManualTimerFactory::~ManualTimerFactory()
{
    for (ManualTimer* timer : m_timers)
        timer->m_factory = nullptr;
}

std::unique_ptr<Timer> ManualTimerFactory::create(Kind kind, std::function<void()> onTimeout)
{
    auto timer = std::make_unique<ManualTimer>(this, kind, std::move(onTimeout));
    m_timers.push_back(timer.get());
    return timer;
}

void ManualTimerFactory::forget(ManualTimer* timer)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
}

int ManualTimerFactory::activeCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const ManualTimer* t) { return t->m_active; }));
}

void ManualTimerFactory::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(0, ms);
    for (;;) {
        // The earliest due timer; callbacks may create, stop or destroy timers, so the
        // list is searched again after every firing.
        ManualTimer* next = nullptr;
        for (ManualTimer* timer : m_timers) {
            // The strict comparison lets the timer created first win when deadlines are equal.
            if (timer->m_active && timer->m_deadline <= target && (!next || timer->m_deadline < next->m_deadline))
                next = timer;
        }
        if (!next)
            break;
        // The clock stops at each deadline, so a timer started in the callback counts from there.
        // With a period of 30, advance(100) from 0 fires at 30, 60 and 90, then ends at 100.
        m_now = next->m_deadline;
        if (next->m_kind == Kind::SingleShot) {
            // State is updated before the callback runs, so a restart or stop made there is not
            // overwritten.
            next->m_active = false;
        } else {
            // A zero period would fire forever within one advance.
            next->m_deadline = m_now + std::max<qint64>(1, next->m_interval);
        }
        // Copied because the callback may destroy its own timer, and the stored function with it.
        const auto callback = next->m_onTimeout;
        if (callback)
            callback();
    }
    m_now = target;
}
