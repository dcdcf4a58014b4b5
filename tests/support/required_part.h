#pragma once

#include <gtest/gtest.h>

#include <QtCore/QtGlobal>

namespace korvanta_test {

// True where a test's real parts (the private print scheduler, the stand-in backend, the fake
// adb) must start: wherever CI is set, so that a green CI run means they ran. A developer's
// machine without one of them skips those tests instead.
inline bool realPartsRequired()
{
    return qEnvironmentVariableIsSet("CI");
}

} // namespace korvanta_test

// Stops the current test because a real part it needs did not start: a failure under CI, a
// skip elsewhere. `reason` is anything a std::ostream takes; it names what did not start and why.
#define KORVANTA_REAL_PART_MISSING(reason)                                                  \
    do {                                                                                    \
        if (::korvanta_test::realPartsRequired())                                           \
            FAIL() << "a real part of this test did not start (CI is set): " << reason;     \
        else                                                                                \
            GTEST_SKIP() << reason;                                                         \
    } while (false)
