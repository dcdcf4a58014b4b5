// The prize wheel painted into an image: where the first segment starts and in which colour,
// the unnamed wheel, the label rules by segment count, the separators, the smooth rim at any
// turn, labels that read right way up wherever the wheel rests, and the hub that stays upright and shows the workshop's logo as soon as it changes.

#include "promotions/raffle_wheel_item.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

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

// The rim of the turned wheel as the item shows it: one thin band of partly covered pixels
// between the opaque disc and the transparent outside, at every angle round it.
TEST(RaffleWheelPainter, TheRimIsSmoothAtAnyTurn)
{
    for (const qreal turn : {0.0, 17.0, 45.0, 123.4}) {
        SCOPED_TRACE(turn);
        RaffleWheelItem item;
        item.setLabels(names(12));
        item.setAngle(turn);
        const QImage image = item.renderImage(kSide);
        const double r = kSide / 2.0;
        int partial = 0;
        for (int step = 0; step < 720; ++step) {
            const double a = step * M_PI / 360;
            const auto alphaAt = [&](double radius) {
                const QPoint p(int(std::floor(r + std::cos(a) * radius)), int(std::floor(r + std::sin(a) * radius)));
                return image.rect().contains(p) ? image.pixelColor(p).alpha() : 0;  // nothing beyond the item
            };
            ASSERT_EQ(alphaAt(r - 3), 255) << step;
            ASSERT_EQ(alphaAt(r + 2.5), 0) << step;
            for (double radius = r - 2; radius <= r + 2; radius += 0.25) {
                const int alpha = alphaAt(radius);
                if (alpha > 0 && alpha < 255) {
                    ++partial;
                    break;
                }
            }
        }
        // Antialiased: nearly every ray crosses a partly covered pixel on its way out.
        EXPECT_GT(partial, 600);
    }
}

// How far the ink of segment `index`'s label leans to the screen's upper side of its middle
// ray, on the wheel as the item shows it turned by `angle`: positive when the glyphs' tops face
// up (read right way up), negative when they face down (upside down). Capitals without
// descenders sit above the line's middle, so their ink leans towards their own top.
double inkUpwards(const QImage& image, int index, int count, double angle, QColor segment)
{
    const double r = kSide / 2.0;
    const double middle = (index + 0.5) * 2 * M_PI / count - M_PI / 2 + angle * M_PI / 180;
    const double ux = std::cos(middle), uy = std::sin(middle);
    // The perpendicular that points up on screen (y grows downwards).
    double vx = -uy, vy = ux;
    if (vy > 0) {
        vx = -vx;
        vy = -vy;
    }
    double lean = 0;
    for (double u = 0.28 * r; u <= 0.84 * r; u += 0.5) {
        for (double v = -9; v <= 9; v += 0.5) {
            const QColor c = image.pixelColor(int(r + ux * u + vx * v), int(r + uy * u + vy * v));
            const int diff = std::abs(c.red() - segment.red()) + std::abs(c.green() - segment.green()) +
                             std::abs(c.blue() - segment.blue());
            if (diff > 90)
                lean += v;
        }
    }
    return lean;
}

struct RestCase
{
    const char* name;
    qreal angle;
};

class RaffleWheelAtRest : public ::testing::TestWithParam<RestCase>
{
};

// At every resting turn (a campaign's own, one after a spin's seven and a half turns, a
// quarter turn) each label that stands clearly off the vertical reads right way up on screen;
// labels on the screen's left half are drawn flipped relative to the disc.
TEST_P(RaffleWheelAtRest, EveryLabelReadsRightWayUpOnScreen)
{
    const qreal angle = GetParam().angle;
    constexpr int kCount = 4;
    RaffleWheelItem item;
    item.setLabels(QStringList(kCount, QStringLiteral("TTTT")));
    item.setAngle(angle);
    const QImage image = item.renderImage(kSide);
    EXPECT_EQ(item.labelsShownAt(), angle);
    int checked = 0;
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const double onScreen = (i + 0.5) * 2 * M_PI / kCount - M_PI / 2 + angle * M_PI / 180;
        EXPECT_EQ(RaffleWheelItem::labelFlipped(i, kCount, angle), std::cos(onScreen) < 0);
        if (std::abs(std::cos(onScreen)) < 0.25)
            continue;  // near the vertical neither side is up
        const QColor segment = QColor::fromRgb(RaffleWheelItem::kPalette[size_t(i)]);
        EXPECT_GT(inkUpwards(image, i, kCount, angle, segment), 0);
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RaffleWheelAtRest,
    ::testing::Values(RestCase{"Upright", 0}, RestCase{"QuarterTurn", 90}, RestCase{"CampaignSeven", 7 * 0.03 * 360},
                      RestCase{"CampaignThirteen", 13 * 0.03 * 360}, RestCase{"AfterASpin", (7.5 + 13 * 0.03) * 360},
                      RestCase{"NearlyRound", 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaffleWheelPainter, ALeftHalfLabelIsFlippedAgainstTheUprightDiscAndASpinKeepsThePicture)
{
    constexpr int kCount = 4;
    // Segment 1 sits lower right on the upright disc and lower left after a quarter turn.
    EXPECT_FALSE(RaffleWheelItem::labelFlipped(1, kCount, 0));
    EXPECT_TRUE(RaffleWheelItem::labelFlipped(1, kCount, 90));
    EXPECT_TRUE(RaffleWheelItem::labelFlipped(3, kCount, 0));
    EXPECT_FALSE(RaffleWheelItem::labelFlipped(3, kCount, 90));
    // The same disc, unturned, painted for the two rests: segment 1's glyphs face the other way.
    const QStringList labels(kCount, QStringLiteral("TTTT"));
    const auto disc = [&](qreal shownAt) {
        QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RaffleWheelItem::paintWheel(&painter, kSide, labels, false, {}, shownAt);
        return image;
    };
    const QColor violet = QColor::fromRgb(RaffleWheelItem::kPalette[1]);
    const double upright = inkUpwards(disc(0), 1, kCount, 0, violet);
    const double forQuarter = inkUpwards(disc(90), 1, kCount, 0, violet);
    EXPECT_GT(upright, 0);
    EXPECT_LT(forQuarter, 0);

    // While it spins the picture of the last rest only turns; at rest it is painted once for
    // where the wheel stopped.
    RaffleWheelItem item;
    item.setLabels(labels);
    item.renderImage(kSide);
    EXPECT_EQ(item.labelsShownAt(), 0);
    item.setSpinning(true);
    for (const qreal turn : {30.0, 75.0, 90.0}) {
        item.setAngle(turn);
        item.renderImage(kSide);
        EXPECT_EQ(item.labelsShownAt(), 0) << turn;
    }
    item.setSpinning(false);
    const QImage rested = item.renderImage(kSide);
    EXPECT_EQ(item.labelsShownAt(), 90);
    EXPECT_GT(inkUpwards(rested, 1, kCount, 90, violet), 0);
    // The first segment still begins straight up on the disc, now a quarter turn round.
    EXPECT_EQ(at(rested, M_PI / 2 + 0.15, 0.6), QColor(0xE1, 0x1D, 0x48));
}

// A logo file of one colour.
QString logoFile(const QTemporaryDir& dir, QColor colour)
{
    QImage logo(120, 80, QImage::Format_ARGB32);
    logo.fill(colour);
    const QString path = dir.filePath(QStringLiteral("logo_%1.png").arg(colour.name().mid(1)));
    EXPECT_TRUE(logo.save(path));
    return path;
}

TEST(RaffleWheelPainter, TheHubShowsTheLogoAsSoonAsItChangesAndStaysUprightWhileTheDiscTurns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RaffleWheelItem item;
    item.setLabels(names(4));
    item.setLogoInitial(QStringLiteral("K"));
    QSignalSpy changed(&item, &RaffleWheelItem::logoChanged);
    const QPoint centre(kSide / 2, kSide / 2);
    // Without a logo: the initial on the rose-to-violet tile.
    const QImage before = item.renderImage(kSide);
    const QColor tileEdge = before.pixelColor(centre + QPoint(-24, 20));
    EXPECT_GT(tileEdge.red(), 150);
    EXPECT_LT(tileEdge.green(), 90);

    item.setLogoSource(QUrl::fromLocalFile(logoFile(dir, QColor(0x22, 0xC5, 0x5E))).toString());
    EXPECT_EQ(changed.size(), 1);
    const QImage green = item.renderImage(kSide);
    EXPECT_EQ(green.pixelColor(centre), QColor(0x22, 0xC5, 0x5E));
    EXPECT_EQ(green.pixelColor(centre + QPoint(-18, 10)), QColor(0x22, 0xC5, 0x5E));
    // Another logo replaces it; the hub around it keeps its face.
    item.setLogoSource(logoFile(dir, QColor(0x25, 0x63, 0xEB)));
    const QImage blue = item.renderImage(kSide);
    EXPECT_EQ(blue.pixelColor(centre), QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(blue.pixelColor(centre + QPoint(0, 40)), QColor(Qt::white));
    // A file that cannot be read shows the initial again.
    item.setLogoSource(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(item.renderImage(kSide).pixelColor(centre + QPoint(-24, 20)), tileEdge);

    // A quarter turn clockwise brings the last segment (sky) under straight up; the hub stays.
    item.setLogoSource(logoFile(dir, QColor(0x22, 0xC5, 0x5E)));
    item.setAngle(90);
    const QImage turned = item.renderImage(kSide);
    EXPECT_EQ(at(turned, 0.15, 0.6), QColor(0x0E, 0xA5, 0xE9));
    EXPECT_EQ(at(turned, M_PI / 2 + 0.15, 0.6), QColor(0xE1, 0x1D, 0x48));
    EXPECT_EQ(turned.pixelColor(centre), QColor(0x22, 0xC5, 0x5E));
}

} // namespace raffle_wheel_painter_test
