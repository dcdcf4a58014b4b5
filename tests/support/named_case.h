#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A row of a TEST_P table that carries its name. A row type derives from it and lists its
// own members after the name (`struct WidthCase : NamedCase { int width; };` is written
// `WidthCase{"Narrow", 800}`); a failure then prints the row by its name, and CaseName names the
// generated test after it:
//     INSTANTIATE_TEST_SUITE_P(Widths, FrameWidth, ::testing::ValuesIn(kWidths), CaseName());
namespace korvanta_test {

struct NamedCase
{
    const char* name;
};

// Found through the row's base class, so every row type prints as its name.
inline std::ostream& operator<<(std::ostream& os, const NamedCase& row)
{
    return os << row.name;
}

} // namespace korvanta_test

using korvanta_test::NamedCase;

struct CaseName
{
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return std::string(info.param.name);
    }
};
