#include "assets/assets.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>

#include <gtest/gtest.h>

// Every bundled face is registered from the binary's own bytes: each weight the pages ask for
// resolves to the bundled family, with that weight and the Arabic letters in it, not to a
// system fallback.
TEST(BundledFonts, EveryWeightResolvesToTheBundledFaceWithArabicLetters)
{
    ASSERT_TRUE(Assets::registerStartupFonts());
    ASSERT_TRUE(Assets::registerFonts());
    EXPECT_TRUE(QFontDatabase::families().contains(Assets::kFontFamily));
    EXPECT_EQ(QFontDatabase::styles(Assets::kFontFamily).size(), 4);
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        SCOPED_TRACE(int(weight));
        QFont font(Assets::kFontFamily);
        font.setWeight(weight);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), Assets::kFontFamily);
        EXPECT_EQ(info.weight(), int(weight));
        const QFontMetrics metrics(font);
        EXPECT_TRUE(metrics.inFont(QChar(0x0628)));  // beh
        EXPECT_TRUE(metrics.inFont(QChar(0x06D5)));  // ae, of the Kurdish texts
        EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("ورشة")), 0);
    }
}
