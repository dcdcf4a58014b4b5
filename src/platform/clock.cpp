/*
 * Hands out the process-wide clock through an unowned pointer; null falls back to a system clock
 * built on first use.
 */
#include "platform/clock.h"

namespace {
const Clock* g_installedClock = nullptr;
}

const Clock& Clock::instance()
{
    static const SystemClock system;
    return g_installedClock ? *g_installedClock : system;
}

void Clock::setInstance(const Clock* clock)
{
    g_installedClock = clock;
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
