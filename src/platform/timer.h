#pragma once

#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// A timer the application owns. Created through a TimerFactory so that tests can fire
// timers by hand instead of waiting for them.
class Timer
{
public:
    virtual ~Timer() = default;

    // Starts the timer, or restarts it from now when it already runs.
    virtual void start(qint64 intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual qint64 intervalMs() const = 0;
};

class TimerFactory
{
public:
    enum class Kind { SingleShot, Periodic };

    virtual ~TimerFactory() = default;

    // A stopped timer that calls `onTimeout` on the event loop's thread each time it fires.
    // A single-shot timer is inactive again when its callback runs, so the callback may
    // restart it.
    virtual std::unique_ptr<Timer> create(Kind kind, std::function<void()> onTimeout) = 0;

    // The process-wide factory: real timers unless a test installed another.
    static TimerFactory& instance();
    // Installs a factory for the whole process (nullptr restores the real one). The caller
    // keeps ownership and keeps it alive while it is installed.
    static void setInstance(TimerFactory* factory);
};

// Timers driven by the Qt event loop.
class QtTimerFactory final : public TimerFactory
{
public:
    std::unique_ptr<Timer> create(Kind kind, std::function<void()> onTimeout) override;
};

// Timers whose time only moves when advance() is called. Due timers fire in the order of
// their deadlines, so a test can step through an hour in one call and see each tick.
class ManualTimerFactory final : public TimerFactory
{
public:
    ManualTimerFactory() = default;
    ~ManualTimerFactory() override;
    ManualTimerFactory(const ManualTimerFactory&) = delete;
    ManualTimerFactory& operator=(const ManualTimerFactory&) = delete;

    std::unique_ptr<Timer> create(Kind kind, std::function<void()> onTimeout) override;

    // Moves the factory's time on by `ms`, firing every timer that falls due on the way.
    void advance(qint64 ms);
    qint64 nowMs() const { return m_now; }
    // Timers that are running now.
    int activeCount() const;

    class ManualTimer;

private:
    friend class ManualTimer;
    void forget(ManualTimer* timer);

    qint64 m_now = 0;
    std::vector<ManualTimer*> m_timers;
};
