/*
 * Checks the header's text and width rules as plain function calls on literal inputs, so no window
 * is built.
 */
#include "shell/rules/desktop_header_rules.h"

#include <gtest/gtest.h>

namespace {

// The trim comes before the cut: the long id loses its outer blanks and then keeps eight
// characters, and an id of blanks alone gets no chip.
TEST(InstallIdChip, ShowsEightCharactersOfTheTrimmedId)
{
    EXPECT_EQ(installIdChipText(QStringLiteral("KVD_1234")), QStringLiteral("KVD_1234"));
    EXPECT_EQ(installIdChipText(QStringLiteral("  KVD_abcdefghijklmnop ")), QStringLiteral("KVD_abcd"));
    EXPECT_FALSE(hasInstallIdChip(QStringLiteral("   ")));
    EXPECT_FALSE(hasInstallIdChip(QString()));
    EXPECT_TRUE(hasInstallIdChip(QStringLiteral("K")));
}

TEST(HeaderBand, OneRowFrom980)
{
    EXPECT_TRUE(headerUsesOneRow(980));
    EXPECT_FALSE(headerUsesOneRow(979));
}

TEST(HeaderDate, ArabicStyleIsNumericElseShortMonthName)
{
    const QDate date(2026, 3, 4);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(headerDateText(date, true, english), QStringLiteral("2026/03/04"));
    EXPECT_EQ(headerDateText(date, false, english), QStringLiteral("Mar 4, 2026"));
}

} // namespace
