#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>
#include <vector>

// The unlock pattern being drawn on a three by three board. Nodes are numbered 1 to 9 row by
// row from the top left whatever the reading direction, since that is how the device shows
// them. A pattern holds each node once, in drawing order, and is written as "1-2-3-6".
class PatternLockModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList selected READ selectedList NOTIFY changed)
    Q_PROPERTY(QString patternText READ patternValue NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool hasDragPoint READ hasDragPoint NOTIFY changed)
    Q_PROPERTY(QPointF dragPoint READ dragPointOrOrigin NOTIFY changed)

public:
    static constexpr int kMinNodes = 4;

    explicit PatternLockModel(QObject* parent = nullptr);

    // The nodes of a stored lock code: every run of characters other than 1 to 9 separates,
    // a piece that is not one digit is no node, a repeat counts once. No bridging.
    static std::vector<int> parseInitialPattern(const QString& text);
    // The node lying between two nodes two apart on one line (row, column or diagonal).
    static std::optional<int> bridgeNode(int a, int b);
    // The first node whose hit circle (radius side / 7.2) holds the point.
    static std::optional<int> hitNode(QPointF point, qreal side);
    static QPointF centerForNode(int node, qreal side);

    // Starts over from a stored lock code, with no drag in progress.
    Q_INVOKABLE void start(const QString& initialPattern);
    // A drag start or move at `point` on a board of side `side`. A new drag continues the
    // pattern from its last node.
    Q_INVOKABLE void dragTo(qreal x, qreal y, qreal side);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool isSelected(int node) const;

    const std::vector<int>& selected() const { return m_selected; }
    QVariantList selectedList() const;
    QString patternValue() const;
    bool canSave() const { return int(m_selected.size()) >= kMinNodes; }
    bool hasDragPoint() const { return m_dragPoint.has_value(); }
    std::optional<QPointF> dragPoint() const { return m_dragPoint; }
    QPointF dragPointOrOrigin() const { return m_dragPoint.value_or(QPointF()); }

Q_SIGNALS:
    void changed();

private:
    bool contains(int node) const;

    std::vector<int> m_selected;
    std::optional<QPointF> m_dragPoint;
};

// The drawing under the node rings: the pattern line through the chosen nodes, the loose line
// to the pointer while dragging, and a small dot at every node.
class PatternBoardItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PatternLockModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)

public:
    explicit PatternBoardItem(QQuickItem* parent = nullptr);

    PatternLockModel* model() const { return m_model; }
    void setModel(PatternLockModel* model);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void modelChanged();
    void darkChanged();
    void lineColorChanged();

private:
    PatternLockModel* m_model = nullptr;
    bool m_dark = false;
    QColor m_lineColor{0x10, 0xB9, 0x81};
};
