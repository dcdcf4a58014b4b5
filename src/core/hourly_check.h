#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

class Timer;
class TimerFactory;

// A feature's hourly check (the month-end reminders, the follow-ups after delivery): a
// periodic timer of the platform's factory that runs the check once when it starts and then
// every hour, whether the application is in front or not. The owner refreshes it when its
// switch changes and at start-up, and closes it on the controller's shut-down; a check that
// throws is logged under the check's name and the timer goes on.
class HourlyCheck
{
public:
    static constexpr qint64 kIntervalMs = 3'600'000;

    HourlyCheck(TimerFactory& timers, QString name, std::function<void()> check);
    ~HourlyCheck();
    HourlyCheck(const HourlyCheck&) = delete;
    HourlyCheck& operator=(const HourlyCheck&) = delete;

    // Cancels the timer and, when `enabled` and not closed, starts it again and runs one
    // check at once.
    void refresh(bool enabled);
    // Stops for good: later refreshes start nothing.
    void close();
    bool isActive() const;

private:
    void run() const;

    TimerFactory& m_timers;
    QString m_name;
    std::function<void()> m_check;
    std::unique_ptr<Timer> m_timer;
    bool m_closed = false;
};
