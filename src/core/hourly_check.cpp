/*
 * Runs one stored callback at start and then on a periodic timer; refresh replaces the timer, and
 * close makes every later refresh return before creating one.
 */
#include "core/hourly_check.h"

#include "platform/timer.h"

#include <QtCore/QDebug>

#include <exception>

HourlyCheck::HourlyCheck(TimerFactory& timers, QString name, std::function<void()> check)
    : m_timers(timers), m_name(std::move(name)), m_check(std::move(check))
{
}

// Defined here, where timer.h makes Timer complete: the unique_ptr cannot delete a type the header
// just declares.
HourlyCheck::~HourlyCheck() = default;

void HourlyCheck::run() const
{
    if (!m_check)
        return;
    try {
        m_check();
    } catch (const std::exception& e) {
        qWarning().noquote() << m_name << "error:" << e.what();
    }
}

void HourlyCheck::refresh(bool enabled)
{
    m_timer.reset();
    if (m_closed || !enabled)
        return;
    m_timer = m_timers.create(TimerFactory::Kind::Periodic, [this] { run(); });
    m_timer->start(kIntervalMs);
    run();
}

void HourlyCheck::close()
{
    m_closed = true;
    m_timer.reset();
}

bool HourlyCheck::isActive() const
{
    return m_timer && m_timer->isActive();
}
