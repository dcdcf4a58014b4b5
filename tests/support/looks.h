#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The languages and themes every page is shown in: Arabic, English and Kurdish, light and dark.
namespace korvanta_test {

struct Look
{
    const char* language;
    const char* theme;
};

inline std::ostream& operator<<(std::ostream& os, const Look& look)
{
    return os << look.language << "-" << look.theme;
}

inline constexpr Look kLooks[] = {{"ar", "light"}, {"ar", "dark"}, {"en", "light"},
                                  {"en", "dark"},  {"ckb", "light"}, {"ckb", "dark"}};

} // namespace korvanta_test

using korvanta_test::kLooks;
using korvanta_test::Look;

// Names a test of a Look table `ar_light`, `ckb_dark`...
struct LookName
{
    std::string operator()(const ::testing::TestParamInfo<Look>& info) const
    {
        return std::string(info.param.language) + "_" + info.param.theme;
    }
};
