/*
 * Turns pointer movement into an ordered list of distinct nodes and paints that list as a line on
 * the board. Each drag step is hit-tested against the node circles, and a new node joins the end
 * of the selection, preceded by the node it jumped over. The changes are announced through one
 * signal, which the board item answers with a repaint. Hit-testing and painting share the same
 * centre formula, so the side passed with a drag has to be the side the board is painted with, or
 * touches and dots drift apart.
 */
#include "tickets/pattern_lock_model.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>

namespace {

int rowOf(int node) { return (node - 1) / 3; }
int columnOf(int node) { return (node - 1) % 3; }

} // namespace

PatternLockModel::PatternLockModel(QObject* parent) : QObject(parent) {}

std::vector<int> PatternLockModel::parseInitialPattern(const QString& text)
{
    // Zero is a separator too, as it is no node: "1025" splits into "1" and "25", and the
    // two-digit piece is then dropped, leaving just node 1.
    static const QRegularExpression separators(QStringLiteral("[^1-9]+"));
    std::vector<int> nodes;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        if (piece.size() != 1)
            continue;
        const int node = piece.at(0).unicode() - '0';
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return nodes;
}

std::optional<int> PatternLockModel::bridgeNode(int a, int b)
{
    if (a < 1 || a > 9 || b < 1 || b > 9)
        return std::nullopt;
    const int dr = rowOf(b) - rowOf(a);
    const int dc = columnOf(b) - columnOf(a);
    // The same node twice gives 0 and 0 and a knight's move such as 1 to 6 gives 1 and 2, so
    // neither has a node between.
    const bool twoApart = (std::abs(dr) == 2 && dc == 0) || (dr == 0 && std::abs(dc) == 2)
                          || (std::abs(dr) == 2 && std::abs(dc) == 2);
    if (!twoApart)
        return std::nullopt;
    // Halving the signed steps works in both directions: 9 to 1 has dr = dc = -2, giving (2 - 1) *
    // 3 + 2 - 1 + 1 = 5.
    return (rowOf(a) + dr / 2) * 3 + columnOf(a) + dc / 2 + 1;
}

QPointF PatternLockModel::centerForNode(int node, qreal side)
{
    return QPointF((columnOf(node) + 0.5) * side / 3.0, (rowOf(node) + 0.5) * side / 3.0);
}

std::optional<int> PatternLockModel::hitNode(QPointF point, qreal side)
{
    if (side <= 0)
        return std::nullopt;
    // Centres lie side / 3 apart, more than two radii, so the circles never overlap and a point
    // hits one node at most. With side 360 the radius is 50 and the centres are 120 apart, which
    // leaves a gap of 20 where nothing is hit.
    const qreal radius = side / 7.2;
    for (int node = 1; node <= 9; ++node) {
        const QPointF d = point - centerForNode(node, side);
        if (std::hypot(d.x(), d.y()) <= radius)
            return node;
    }
    return std::nullopt;
}

void PatternLockModel::start(const QString& initialPattern)
{
    m_selected = parseInitialPattern(initialPattern);
    m_dragPoint.reset();
    Q_EMIT changed();
}

bool PatternLockModel::contains(int node) const
{
    return std::find(m_selected.begin(), m_selected.end(), node) != m_selected.end();
}

bool PatternLockModel::isSelected(int node) const
{
    return contains(node);
}

void PatternLockModel::dragTo(qreal x, qreal y, qreal side)
{
    const QPointF point(x, y);
    const std::optional<int> hit = hitNode(point, side);
    if (hit && !contains(*hit)) {
        // A fast or curved stroke may never enter the middle node's circle; the device
        // counts it all the same.
        if (!m_selected.empty())
            if (const std::optional<int> bridge = bridgeNode(m_selected.back(), *hit); bridge && !contains(*bridge))
                m_selected.push_back(*bridge);
        // The bridge goes in before the hit node to keep the drawing order: with 1 chosen, a hit
        // on 3 yields 1, 2, 3. If 2 was already chosen it keeps its earlier place.
        m_selected.push_back(*hit);
    }
    // Stored and signalled even when no node was hit, as the loose line has to follow the pointer.
    m_dragPoint = point;
    Q_EMIT changed();
}

void PatternLockModel::endDrag()
{
    if (!m_dragPoint)
        return;
    m_dragPoint.reset();
    Q_EMIT changed();
}

void PatternLockModel::clear()
{
    m_selected.clear();
    m_dragPoint.reset();
    Q_EMIT changed();
}

QVariantList PatternLockModel::selectedList() const
{
    QVariantList out;
    for (const int node : m_selected)
        out.append(node);
    return out;
}

QString PatternLockModel::patternValue() const
{
    QStringList pieces;
    for (const int node : m_selected)
        pieces.append(QString::number(node));
    return pieces.join(QLatin1Char('-'));
}

// --- the board's drawing -----------------------------------------------------------------

PatternBoardItem::PatternBoardItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PatternBoardItem::setModel(PatternLockModel* model)
{
    if (m_model == model)
        return;
    // Without this the old model would go on repainting the board after being replaced.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &PatternLockModel::changed, this, [this] { update(); });
    update();
    Q_EMIT modelChanged();
}

void PatternBoardItem::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    update();
    Q_EMIT darkChanged();
}

void PatternBoardItem::setLineColor(const QColor& color)
{
    if (m_lineColor == color)
        return;
    m_lineColor = color;
    update();
    Q_EMIT lineColorChanged();
}

void PatternBoardItem::paint(QPainter* painter)
{
    // On an item that isn't square the board fills the top left square, since node centres are
    // measured from the origin.
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen line(m_lineColor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (m_model) {
        const std::vector<int>& nodes = m_model->selected();
        painter->setPen(line);
        painter->setBrush(Qt::NoBrush);
        if (nodes.size() >= 2) {
            QPainterPath path(PatternLockModel::centerForNode(nodes.front(), side));
            for (std::size_t i = 1; i < nodes.size(); ++i)
                path.lineTo(PatternLockModel::centerForNode(nodes[i], side));
            painter->drawPath(path);
        }
        // The loose line needs a last node to start from, so a drag that has hit nothing yet draws
        // none.
        if (!nodes.empty())
            if (const std::optional<QPointF> drag = m_model->dragPoint())
                painter->drawLine(PatternLockModel::centerForNode(nodes.back(), side), *drag);
    }
    QColor dot = m_dark ? QColor(255, 255, 255) : QColor(0xDB, 0xE0, 0xEA);
    dot.setAlphaF(m_dark ? 0.08 : 0.55);
    painter->setPen(Qt::NoPen);
    painter->setBrush(dot);
    const qreal radius = side / 55.0;
    for (int node = 1; node <= 9; ++node)
        painter->drawEllipse(PatternLockModel::centerForNode(node, side), radius, radius);
}
