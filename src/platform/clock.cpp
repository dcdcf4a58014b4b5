#include "platform/clock.h"

namespace {
const Clock* g_installed = nullptr;
}

const Clock& Clock::instance()
{
    static const SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::setInstance(const Clock* clock)
{
    g_installed = clock;
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
