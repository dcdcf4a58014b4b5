/*
 * Draws the wheel in two layers: a disc kept as a picture, and a hub painted anew on top each
 * time. Setters that change what the disc looks like mark the picture stale through discChanged,
 * while the angle and the hub's own settings only ask for a repaint. Both paint and renderImage go
 * through paintTo, which rebuilds the picture with paintWheel when it no longer fits, draws it
 * turned by the angle and then calls paintHub. Spinning should be set before the angle starts to
 * move, since at rest every new angle that is painted rebuilds the picture.
 */
#include "promotions/raffle_wheel_item.h"

#include <QtCore/QUrl>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr qreal kPi = std::numbers::pi;
// The cached disc's transparent border: its antialiased edge stays inside the picture when
// the picture is drawn turned.
constexpr qreal kDiscMargin = 2;
const QColor kRose(0xE1, 0x1D, 0x48);
const QColor kViolet(0x7C, 0x3A, 0xED);

// Converts one sRGB channel, from 0 to 1, to linear light, which the luminance weights in
// labelColor need; 0.5 becomes about 0.21.
qreal linear(qreal channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

RaffleWheelItem::RaffleWheelItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Only sets the mark; the picture is rebuilt in the next paintTo, so several changes before one
// paint cost a single rebuild.
void RaffleWheelItem::discChanged()
{
    m_discStale = true;
    update();
}

void RaffleWheelItem::setLabels(const QStringList& labels)
{
    if (m_labels == labels)
        return;
    m_labels = labels;
    Q_EMIT labelsChanged();
    discChanged();
}

void RaffleWheelItem::setFontFamily(const QString& family)
{
    if (m_fontFamily == family)
        return;
    m_fontFamily = family;
    Q_EMIT fontFamilyChanged();
    discChanged();
}

void RaffleWheelItem::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    // The hub keeps its own copy because paintHub is static and sees only the Hub it is given; the
    // two must change together.
    m_hub.dark = dark;
    Q_EMIT darkChanged();
    discChanged();
}

void RaffleWheelItem::setAngle(qreal angle)
{
    if (m_angle == angle)
        return;
    m_angle = angle;
    Q_EMIT angleChanged();
    // The picture is not marked stale, so a step of a spin costs one turned image. At rest,
    // paintTo notices the new angle by itself.
    update();
}

void RaffleWheelItem::setSpinning(bool spinning)
{
    if (m_spinning == spinning)
        return;
    m_spinning = spinning;
    Q_EMIT spinningChanged();
    update();  // come to rest: the labels take the sides of where the wheel stopped
}

void RaffleWheelItem::setLogoSource(const QString& source)
{
    // The same source is not read again, so a file whose content changed under an unchanged path
    // keeps showing the earlier picture.
    if (m_logoSource == source)
        return;
    m_logoSource = source;
    // Cleared first, so that an empty source drops the previous logo and falls back to the
    // initial.
    m_hub.logo = QImage();
    if (!source.isEmpty()) {
        const QUrl url(source);
        // A file URL is turned into a path, which is what QImageReader opens; anything else is
        // handed over as written.
        QImageReader reader(url.isLocalFile() ? url.toLocalFile() : source);
        reader.setAutoTransform(true);
        QImage logo = reader.read();  // a file that cannot be read shows the initial
        // A large picture is brought near the tile's size once, not on every frame of a spin.
        const int most = int(kLogoTileSide * 4);
        // The limit is 58 × 4 = 232 pixels on the longer side, which leaves detail for high pixel
        // ratios: a 1000 × 500 logo becomes 232 × 116. Smaller pictures are left as they are.
        if (!logo.isNull() && (logo.width() > most || logo.height() > most))
            logo = logo.scaled(most, most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_hub.logo = logo;
    }
    Q_EMIT logoChanged();
    update();
}

void RaffleWheelItem::setLogoInitial(const QString& initial)
{
    if (m_hub.initial == initial)
        return;
    m_hub.initial = initial;
    Q_EMIT logoChanged();
    // The hub is not part of the disc's picture, so its setters need a repaint but no discChanged.
    update();
}

void RaffleWheelItem::setShowLogo(bool show)
{
    if (m_hub.showLogo == show)
        return;
    m_hub.showLogo = show;
    Q_EMIT logoChanged();
    update();
}

void RaffleWheelItem::setHubColor(const QColor& colour)
{
    if (m_hub.face == colour)
        return;
    m_hub.face = colour;
    Q_EMIT hubColorChanged();
    update();
}

void RaffleWheelItem::paint(QPainter* painter)
{
    // The wheel is the largest square that fits, centred: an item of 300 × 200 gets a side of 200
    // moved 50 to the right.
    const qreal side = std::min(width(), height());
    painter->save();
    painter->translate((width() - side) / 2, (height() - side) / 2);
    paintTo(painter, side, painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    painter->restore();
}

QImage RaffleWheelItem::renderImage(int side, qreal devicePixelRatio)
{
    // Rounded up so that a fractional ratio cuts nothing off. With the ratio set on the image, the
    // painter keeps working in item units. The call shares the item's cached disc, so a size or
    // ratio other than the screen's makes the next paint rebuild it.
    QImage image(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTo(&painter, side, devicePixelRatio);
    return image;
}

void RaffleWheelItem::paintTo(QPainter* painter, qreal side, qreal devicePixelRatio)
{
    if (side <= 0)
        return;
    const qreal full = side + 2 * kDiscMargin;
    // A side of 300 at a ratio of 1.5 needs (300 + 2 × 2) × 1.5 = 456 pixels.
    const int pixels = int(std::ceil(full * devicePixelRatio));
    // At rest the picture's labels follow the angle shown; during a spin the picture only
    // turns, however far it has gone.
    const bool restMoved = !m_spinning && m_discShownAt != m_angle;
    if (m_discStale || restMoved || m_disc.width() != pixels || m_disc.devicePixelRatio() != devicePixelRatio) {
        // A rebuild in mid-spin, after a resize for example, keeps the previous label angle, so
        // labels do not change sides while the wheel turns.
        if (!m_spinning)
            m_discShownAt = m_angle;
        m_disc = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        m_disc.setDevicePixelRatio(devicePixelRatio);
        m_disc.fill(Qt::transparent);
        QPainter disc(&m_disc);
        // Moves the wheel inside the margin, which puts its centre at the centre of the picture,
        // the point it is turned about below.
        disc.translate(kDiscMargin, kDiscMargin);
        paintWheel(&disc, side, m_labels, m_dark, m_fontFamily, m_discShownAt);
        m_discStale = false;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->translate(side / 2, side / 2);
    painter->rotate(m_angle);
    painter->drawImage(QRectF(-full / 2, -full / 2, full, full), m_disc);
    painter->restore();
    // Comes after the restore, so the hub is not turned, and after the disc, so it covers the
    // point where the segments meet.
    paintHub(painter, side, m_hub, m_fontFamily);
}

void RaffleWheelItem::paintHub(QPainter* painter, qreal side, const Hub& hub, const QString& fontFamily)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF c(side / 2, side / 2);
    // The face with its thin rose edge, the edge's width inside the face.
    const qreal edge = 1.2;
    painter->setPen(QPen(withAlpha(kRose, 0.5), edge));
    painter->setBrush(hub.face);
    // A pen straddles its outline, so the radius shrinks by half the edge: 46 − 0.6 = 45.4, and
    // the stroke ends exactly at 46. The hub's size is fixed in item units and does not grow with
    // side.
    const qreal faceRadius = kHubDiameter / 2 - edge / 2;
    painter->drawEllipse(c, faceRadius, faceRadius);
    if (hub.showLogo) {
        const qreal t = kLogoTileSide;
        const QRectF tile(c.x() - t / 2, c.y() - t / 2, t, t);
        if (!hub.logo.isNull()) {
            const qreal border = 2;
            painter->setPen(QPen(withAlpha(kRose, hub.dark ? 0.38 : 0.24), border));
            painter->setBrush(hub.face);
            // Rectangle and corner radius shrink together by half the border, which keeps the
            // outer edge on the tile with its corners at 0.28 of the side.
            painter->drawRoundedRect(tile.adjusted(border / 2, border / 2, -border / 2, -border / 2), 0.28 * t - border / 2,
                                     0.28 * t - border / 2);
            // The padding of 8% on each side leaves 48.72 of the 58 units; a logo twice as wide as
            // high is drawn 48.72 × 24.36, centred and undistorted.
            const QRectF room = tile.adjusted(0.08 * t, 0.08 * t, -0.08 * t, -0.08 * t);
            const QSizeF fitted = QSizeF(hub.logo.size()).scaled(room.size(), Qt::KeepAspectRatio);
            painter->drawImage(QRectF(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), hub.logo);
        } else {
            QLinearGradient gradient(tile.topLeft(), tile.topRight());
            gradient.setColorAt(0, kRose);
            gradient.setColorAt(1, kViolet);
            painter->setPen(Qt::NoPen);
            painter->setBrush(gradient);
            painter->drawRoundedRect(tile, 0.22 * t, 0.22 * t);
            QFont font(painter->font());
            if (!fontFamily.isEmpty())
                font.setFamily(fontFamily);
            font.setPixelSize(qRound(0.36 * t));
            font.setWeight(QFont::Black);
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(tile, Qt::AlignCenter, hub.initial);
        }
    }
    painter->restore();
}

QString RaffleWheelItem::segmentText(const QStringList& labels, int index)
{
    // Without labels, two fixed names alternate by the index. Otherwise a blank entry, or an index
    // past the end, gets one fixed word, so no segment stays empty. The index must not be
    // negative.
    if (labels.isEmpty())
        return index % 2 == 0 ? QStringLiteral("Korvanta Ruzo") : QStringLiteral("كورفانتا rez");
    const QString text = index < labels.size() ? labels.at(index).trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("مؤهل") : text;
}

// The size is in item units and shrinks in steps as the segments get narrower; paintWheel converts
// it to points.
qreal RaffleWheelItem::labelFontSize(int count)
{
    if (count <= 10)
        return 12.2;
    if (count <= 18)
        return 10.8;
    if (count <= 30)
        return 9.3;
    return 7.8;
}

qreal RaffleWheelItem::separatorWidth(int count)
{
    return count <= 44 ? 1.15 : 0.7;
}

qreal RaffleWheelItem::labelWidthShare(int count)
{
    return count <= 32 ? 0.58 : 0.5;
}

QColor RaffleWheelItem::labelColor(QColor segment)
{
    // Relative luminance; a colour is dark when (L + 0.05)² stays at or under 0.15.
    const qreal l = 0.2126 * linear(segment.redF()) + 0.7152 * linear(segment.greenF()) + 0.0722 * linear(segment.blueF());
    // The limit corresponds to a luminance of about 0.34. In the palette, the orange reaches about
    // 0.14 here and gets white text, while the teal reaches about 0.18 and gets the deep green.
    const bool isDark = (l + 0.05) * (l + 0.05) <= 0.15;
    return isDark ? QColor(Qt::white) : QColor(0x05, 0x2E, 0x20);
}

bool RaffleWheelItem::labelFlipped(int index, int count, qreal shownAt)
{
    if (count <= 0)
        return false;
    const qreal sweep = 2 * kPi / count;
    // Angles start at the right and grow clockwise, as y points down, so −π/2 is straight up. With
    // four segments, the first has its middle at −45° and stays unflipped, the third at 135° is
    // flipped; on a disc shown turned by 180° the first lands at 135° and flips too.
    const qreal middle = index * sweep - kPi / 2 + sweep / 2;
    // Seen on screen, the middle ray lies further round by the disc's turn.
    return std::cos(middle + shownAt * kPi / 180) < 0;
}

void RaffleWheelItem::paintWheel(QPainter* painter, qreal side, const QStringList& labels, bool dark, const QString& fontFamily,
                                 qreal shownAt)
{
    if (side <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF c(side / 2, side / 2);
    const qreal r = side / 2;
    // Never zero, which the division for the sweep relies on.
    const int n = labels.isEmpty() ? 8 : int(labels.size());
    const qreal sweep = 2 * kPi / n;
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QColor separator = withAlpha(Qt::white, dark ? 0.48 : 0.62);

    QFont font(painter->font());
    if (!fontFamily.isEmpty())
        font.setFamily(fontFamily);
    // The sizes are in item units (pixels); QFont takes fractional sizes only as points.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
    // At 96 dpi, 12.2 units become 9.15 points, which Qt turns back into 12.2 pixels on the same
    // device.
    font.setPointSizeF(labelFontSize(n) * 72.0 / (dpi > 0 ? dpi : 96));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF metrics(font);
    const qreal maxWidth = labelWidthShare(n) * r;
    const qreal lineHeight = metrics.height();

    // One disc under the segments: the rim is a single smooth circle, and where two
    // segments meet their antialiased edges show no background between them.
    QPainterPath whole;
    whole.addEllipse(disc);
    painter->fillPath(whole, QColor::fromRgb(kPalette[0]));

    for (int i = 0; i < n; ++i) {
        const qreal start = i * sweep - kPi / 2;
        const QColor colour = QColor::fromRgb(kPalette[size_t(i) % kPalette.size()]);

        // Qt's angles run counter-clockwise in degrees; the wheel's run clockwise.
        QPainterPath slice(c);
        // Both angles are negated for that reason: with eight segments the first starts at −90°
        // here, which is 90° for Qt, and sweeps −45°.
        slice.arcTo(disc, -start * 180 / kPi, -sweep * 180 / kPi);
        slice.closeSubpath();
        painter->fillPath(slice, colour);

        painter->setPen(QPen(separator, separatorWidth(n), Qt::SolidLine, Qt::RoundCap));
        // Stops 4 units short of the rim, so its round end lies under the outer ring painted
        // later.
        painter->drawLine(c, c + QPointF(std::cos(start), std::sin(start)) * (r - 4));

        const qreal middle = start + sweep / 2;
        const bool flipped = labelFlipped(i, n, shownAt);
        const QString text = metrics.elidedText(segmentText(labels, i), Qt::ElideRight, maxWidth);
        painter->save();
        painter->translate(c);
        // The extra half turn makes a flipped label read from the rim towards the centre. Outward
        // is then the negative x direction, which is why its box below has a negative start.
        painter->rotate((middle + (flipped ? kPi : 0)) * 180 / kPi);
        painter->setFont(font);
        // With a width share of 0.58, an upright label fills 0.24 to 0.82 of the radius and a
        // flipped one 0.25 to 0.83, so both sit at nearly the same distance from the hub.
        const QRectF box(flipped ? -0.83 * r : 0.24 * r, -lineHeight / 2, maxWidth, lineHeight);
        QTextOption option(Qt::AlignCenter);
        // Sets the base direction for names that mix Arabic and Latin; the alignment stays centred
        // either way.
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        painter->setPen(withAlpha(Qt::black, 0.16));
        // The shadow goes first so that the label covers it. Its offset is in the turned frame, so
        // it falls across the label's line and not straight down on screen.
        painter->drawText(box.translated(0, 1), text, option);
        painter->setPen(labelColor(colour));
        painter->drawText(box, text, option);
        painter->restore();
    }

    // Without this, a brush already set on the caller's painter would fill each ring's circle and
    // cover the segments.
    painter->setBrush(Qt::NoBrush);
    auto ring = [&](qreal radius, qreal width, const QColor& colour) {
        painter->setPen(QPen(colour, width));
        painter->drawEllipse(c, radius, radius);
    };
    // The radius given is the middle of the stroke, so this band covers r − 24 to r − 12.
    ring(r - 18, 12, withAlpha(Qt::white, dark ? 0.08 : 0.18));
    // The outer ring ends on the disc's own edge, so the edge is one smooth circle.
    ring(r - 3.5, 7, dark ? withAlpha(Qt::white, 0.2) : withAlpha(QColor(0x10, 0xB9, 0x81), 0.28));
    // Covers r − 8 to r − 6 and is painted last, so it lies over the inner edge of the outer ring
    // at r − 7.
    ring(r - 7, 2, withAlpha(QColor(0x05, 0x96, 0x69), 0.72));
}
