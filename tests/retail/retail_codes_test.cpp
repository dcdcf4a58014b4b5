/*
 * Two parameterised tests check how codes are cleaned and how a product is found by its code. The
 * first gives each raw string to the cleaner and to the scan check. The second sends each code
 * through the list search and through an index rebuilt from the same list, and both must give the
 * same position or nothing.
 */
#include "retail/engine/retail_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace RetailCodes;

struct CodeCase
{
    const char* name;
    QString raw;
    QString normalized;
    bool scan;
};

class CodeInput : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CodeInput, NormalisesAndTellsAScanFromASearch)
{
    EXPECT_EQ(normalizeRetailBarcodeInput(GetParam().raw), GetParam().normalized);
    EXPECT_EQ(looksLikeRetailBarcodeScan(GetParam().raw), GetParam().scan);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeInput, ::testing::Values(
    CodeCase{"ScannerBurst", QStringLiteral("  6291041500213\r\n"), QStringLiteral("6291041500213"), true},
    CodeCase{"ControlsInside", QStringLiteral("AB\tC\r\nD"), QStringLiteral("ABCD"), true},
    CodeCase{"SpaceInsideStays", QStringLiteral("AB CD"), QStringLiteral("AB CD"), false},
    CodeCase{"TwoCharactersTooShort", QStringLiteral("A1"), QStringLiteral("A1"), false},
    CodeCase{"ThreeCharacters", QStringLiteral("A1B"), QStringLiteral("A1B"), true},
    CodeCase{"UnicodeSpace", QStringLiteral("AB\u00A0CD"), QStringLiteral("AB\u00A0CD"), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookupCase
{
    const char* name;
    QString code;
    // A position in the list, not a product id: "aBc" has no exact match, so it gives 0, the first
    // product that matches when case is ignored.
    std::optional<size_t> found;
};

class CodeLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(CodeLookup, ExactPassFirstThenCaseInsensitiveInListOrder)
{
    // The products are set to collide: two codes differ only in case, one is stored with blanks
    // around it, and one is empty, which a blank query must not match.
    std::vector<RetailProductModel> products(4);
    products[0].sku = QStringLiteral("abc");
    products[1].sku = QStringLiteral("ABC");
    products[2].sku = QStringLiteral("  777  ");
    products[3].sku = QString();
    EXPECT_EQ(findRetailProductByBarcode(products, GetParam().code), GetParam().found);
    RetailCodeIndex index;
    index.rebuild(products);
    EXPECT_EQ(index.find(GetParam().code), GetParam().found) << "the index answers as the list passes do";
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeLookup, ::testing::Values(
    LookupCase{"ExactUpperFindsSecond", QStringLiteral("ABC"), 1},
    LookupCase{"ExactLowerFindsFirst", QStringLiteral("abc"), 0},
    LookupCase{"MixedCaseFindsFirstInOrder", QStringLiteral("aBc"), 0},
    LookupCase{"StoredWithSpacesFoundBare", QStringLiteral("777\r\n"), 2},
    LookupCase{"EmptyFindsNothing", QStringLiteral("  "), std::nullopt},
    LookupCase{"UnknownFindsNothing", QStringLiteral("999"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
