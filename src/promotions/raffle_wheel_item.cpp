#include "promotions/raffle_wheel_item.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr qreal kPi = std::numbers::pi;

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

void RaffleWheelItem::setLabels(const QStringList& labels)
{
    if (m_labels == labels)
        return;
    m_labels = labels;
    Q_EMIT labelsChanged();
    update();
}

void RaffleWheelItem::setFontFamily(const QString& family)
{
    if (m_fontFamily == family)
        return;
    m_fontFamily = family;
    Q_EMIT fontFamilyChanged();
    update();
}

void RaffleWheelItem::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

void RaffleWheelItem::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height());
    painter->save();
    painter->translate((width() - side) / 2, (height() - side) / 2);
    paintWheel(painter, side, m_labels, m_dark, m_fontFamily);
    painter->restore();
}

QString RaffleWheelItem::segmentText(const QStringList& labels, int index)
{
    if (labels.isEmpty())
        return index % 2 == 0 ? QStringLiteral("Korvanta Ruzo") : QStringLiteral("كورفانتا rez");
    const QString text = index < labels.size() ? labels.at(index).trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("مؤهل") : text;
}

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
    const bool isDark = (l + 0.05) * (l + 0.05) <= 0.15;
    return isDark ? QColor(Qt::white) : QColor(0x05, 0x2E, 0x20);
}

void RaffleWheelItem::paintWheel(QPainter* painter, qreal side, const QStringList& labels, bool dark, const QString& fontFamily)
{
    if (side <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF c(side / 2, side / 2);
    const qreal r = side / 2;
    const int n = labels.isEmpty() ? 8 : int(labels.size());
    const qreal sweep = 2 * kPi / n;
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QColor separator = withAlpha(Qt::white, dark ? 0.48 : 0.62);

    QFont font(painter->font());
    if (!fontFamily.isEmpty())
        font.setFamily(fontFamily);
    // The sizes are in item units (pixels); QFont takes fractional sizes only as points.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
    font.setPointSizeF(labelFontSize(n) * 72.0 / (dpi > 0 ? dpi : 96));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF metrics(font);
    const qreal maxWidth = labelWidthShare(n) * r;
    const qreal lineHeight = metrics.height();

    for (int i = 0; i < n; ++i) {
        const qreal start = i * sweep - kPi / 2;
        const QColor colour = QColor::fromRgb(kPalette[size_t(i) % kPalette.size()]);

        // Qt's angles run counter-clockwise in degrees; the wheel's run clockwise.
        QPainterPath slice(c);
        slice.arcTo(disc, -start * 180 / kPi, -sweep * 180 / kPi);
        slice.closeSubpath();
        painter->fillPath(slice, colour);

        painter->setPen(QPen(separator, separatorWidth(n), Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(c, c + QPointF(std::cos(start), std::sin(start)) * (r - 4));

        const qreal middle = start + sweep / 2;
        const bool flipped = std::cos(middle) < 0;
        const QString text = metrics.elidedText(segmentText(labels, i), Qt::ElideRight, maxWidth);
        painter->save();
        painter->translate(c);
        painter->rotate((middle + (flipped ? kPi : 0)) * 180 / kPi);
        painter->setFont(font);
        const QRectF box(flipped ? -0.83 * r : 0.24 * r, -lineHeight / 2, maxWidth, lineHeight);
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        painter->setPen(withAlpha(Qt::black, 0.16));
        painter->drawText(box.translated(0, 1), text, option);
        painter->setPen(labelColor(colour));
        painter->drawText(box, text, option);
        painter->restore();
    }

    painter->setBrush(Qt::NoBrush);
    auto ring = [&](qreal radius, qreal width, const QColor& colour) {
        painter->setPen(QPen(colour, width));
        painter->drawEllipse(c, radius, radius);
    };
    ring(r - 18, 12, withAlpha(Qt::white, dark ? 0.08 : 0.18));
    ring(r - 3, 7, dark ? withAlpha(Qt::white, 0.2) : withAlpha(QColor(0x10, 0xB9, 0x81), 0.28));
    ring(r - 7, 2, withAlpha(QColor(0x05, 0x96, 0x69), 0.72));
}
