// The prize wheel painted into an image: where the first segment starts and in which colour,
// the unnamed wheel, the label rules by segment count, and the separators.

#include "promotions/raffle_wheel_item.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace raffle_wheel_painter_test {

constexpr int kSide = 400;

QImage painted(const QStringList& labels, bool dark = false)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RaffleWheelItem::paintWheel(&painter, kSide, labels, dark);
    return image;
}

// The pixel at `fraction` of the radius along the wheel's angle `angle` (0 straight up,
// growing clockwise).
QColor at(const QImage& image, double angle, double fraction)
{
    const double r = kSide / 2.0;
    const double a = angle - M_PI / 2;
    return image.pixelColor(int(r + std::cos(a) * r * fraction), int(r + std::sin(a) * r * fraction));
}

QStringList names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("P%1").arg(i);
    return list;
}

TEST(RaffleWheelPainter, TheFirstSegmentStartsStraightUpInRoseAndTheNextFollowsClockwise)
{
    const QImage image = painted(names(4));
    // Just clockwise of straight up lies segment 0; just anticlockwise, the last one (3).
    EXPECT_EQ(at(image, 0.15, 0.12), QColor(0xE1, 0x1D, 0x48));
    EXPECT_EQ(at(image, -0.15, 0.12), QColor(0x0E, 0xA5, 0xE9));
    // A quarter turn clockwise: segment 1 in violet.
    EXPECT_EQ(at(image, M_PI / 2 + 0.15, 0.12), QColor(0x7C, 0x3A, 0xED));
    // Outside the disc nothing is painted.
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}

TEST(RaffleWheelPainter, WithoutLabelsEightSegmentsAlternateTheTwoNames)
{
    const QImage image = painted({});
    const double sweep = 2 * M_PI / 8;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(at(image, i * sweep + 0.1, 0.12), QColor::fromRgb(RaffleWheelItem::kPalette[size_t(i % 6)])) << i;
    EXPECT_EQ(RaffleWheelItem::segmentText({}, 0), QStringLiteral("Korvanta Ruzo"));
    EXPECT_EQ(RaffleWheelItem::segmentText({}, 7), QStringLiteral("كورفانتا rez"));
    EXPECT_EQ(RaffleWheelItem::segmentText({QStringLiteral("  ")}, 0), QStringLiteral("مؤهل"));
}

TEST(RaffleWheelPainter, LabelRulesFollowTheSegmentCount)
{
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelFontSize(10), 12.2);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelFontSize(11), 10.8);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelFontSize(30), 9.3);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelFontSize(31), 7.8);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelWidthShare(32), 0.58);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::labelWidthShare(33), 0.5);
    EXPECT_EQ(RaffleWheelItem::labelColor(QColor(0xE1, 0x1D, 0x48)), QColor(Qt::white));
    EXPECT_EQ(RaffleWheelItem::labelColor(QColor(0x14, 0xB8, 0xA6)), QColor(0x05, 0x2E, 0x20));
}

// The separator's width shows in how far it brightens the pixels beside its line.
double separatorLight(const QImage& image, double angle)
{
    double light = 0;
    for (double fraction = 0.3; fraction < 0.9; fraction += 0.01) {
        const QColor c = at(image, angle + 0.004, fraction);
        light += c.greenF();
    }
    return light;
}

TEST(RaffleWheelPainter, FromFortyFiveLabelsTheSeparatorsAreThin)
{
    const QImage wide = painted(names(44));
    const QImage thin = painted(names(45));
    EXPECT_DOUBLE_EQ(RaffleWheelItem::separatorWidth(44), 1.15);
    EXPECT_DOUBLE_EQ(RaffleWheelItem::separatorWidth(45), 0.7);
    // Segment 0's start line, seen on the rose of segment 0: paler where the line is wider.
    EXPECT_GT(separatorLight(wide, 0), separatorLight(thin, 0));
}

} // namespace raffle_wheel_painter_test
