/*
 * Paints the card's pattern in layers of translucent white under one rounded clip; a new radius
 * triggers a repaint.
 */
#include "shell/app_ui/welcome_pattern.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

WelcomeCardPattern::WelcomeCardPattern(QQuickItem* parent) : PaintedPicture(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void WelcomeCardPattern::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    repaint();
}

void WelcomeCardPattern::paintPicture(QPainter* painter)
{
    const qreal w = width();
    const qreal h = height();
    if (w <= 0 || h <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The clip is set before any drawing, since the lines and rings run past the card's edges.
    card.addRoundedRect(QRectF(0, 0, w, h), m_radius, m_radius);
    painter->setClipPath(card);
    auto white = [](qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); };
    painter->setBrush(Qt::NoBrush);

    painter->setPen(QPen(white(0.04), 1));
    // Each line moves right by h as it rises, so starting at -h makes the first one end in the
    // top-left corner and leaves no bare triangle on the left.
    for (qreal x = -h; x < w + h; x += 22)
        painter->drawLine(QPointF(x, h), QPointF(x + h, 0));

    painter->setPen(Qt::NoPen);
    painter->setBrush(white(0.09));
    for (qreal y = 16; y < h; y += 30)
        for (qreal x = 18; x < w; x += 36)
            painter->drawEllipse(QPointF(x, y), 1.15, 1.15);

    // The brush is cleared again after the dots; otherwise the curves and rings would be filled.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(white(0.07), 1));
    QPainterPath curves;
    curves.moveTo(0.68 * w, 0);
    curves.quadTo(0.94 * w, 0.05 * h, w, 0);
    curves.moveTo(0.74 * w, h);
    curves.quadTo(0.92 * w, 0.76 * h, w, 0.84 * h);
    painter->drawPath(curves);

    painter->setPen(QPen(white(0.08), 1.2));
    const QPointF ringCentre(w - 18, 18);
    painter->drawEllipse(ringCentre, 34, 34);
    painter->drawEllipse(ringCentre, 54, 54);
}
