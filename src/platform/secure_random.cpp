#include "platform/secure_random.h"

#include <QtCore/QRandomGenerator>

namespace {
SecureRandom* g_installedRandom = nullptr;
}

quint32 SecureRandom::uniform(quint32 bound)
{
    if (bound <= 1)
        return 0;
    // 2^32 mod bound, computed without 64-bit arithmetic: the values at or above 2^32 - that
    // remainder would make the low results more likely.
    const quint32 rejectBelow = quint32(-bound) % bound;
    for (;;) {
        const quint32 value = next32();
        if (value >= rejectBelow)
            return value % bound;
    }
}

SecureRandom& SecureRandom::instance()
{
    static SystemSecureRandom system;
    return g_installedRandom ? *g_installedRandom : system;
}

void SecureRandom::setInstance(SecureRandom* source)
{
    g_installedRandom = source;
}

quint32 SystemSecureRandom::next32()
{
    return QRandomGenerator::system()->generate();
}
