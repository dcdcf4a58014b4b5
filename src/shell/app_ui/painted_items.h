#pragma once

#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// An item that shows one picture painted by QPainter, drawn again only when its look or size
// changes. It paints as a QQuickPaintedItem does (whole pixels, the same hints), but keeps the
// picture once, as its node's texture: a painted item on the software renderer keeps a second
// full-size copy in its node, and the pages hold hundreds of these.
class PaintedPicture : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit PaintedPicture(QQuickItem* parent = nullptr);

protected:
    // Paints the picture in item coordinates, on a transparent ground.
    virtual void paintPicture(QPainter* painter) = 0;
    // The look changed: the picture is painted again before the next frame.
    void repaint();

    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool m_stale = true;
    QSize m_pictureSize;
};

// An image painted as a silhouette in one colour: wherever the source is opaque the tint
// replaces its own colours. Used for the logo mark and for every icon, so that both follow
// the theme without a shader (Qt 6.4 has no MultiEffect here).
class TintedImage : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY sourceChanged)
public:
    explicit TintedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool mirror() const { return m_mirror; }
    void setMirror(bool mirror);
    bool isValid() const { return m_valid; }

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();
    void mirrorChanged();

protected:
    void paintPicture(QPainter* painter) override;

private:
    QImage renderTinted(const QSize& pixels) const;

    QUrl m_source;
    QColor m_color = Qt::black;
    bool m_mirror = false;
    bool m_valid = false;
};

// A soft drop shadow of a rounded box. The item covers the whole shadow: the box lies `blur`
// inside its edges and `offsetY` lower (BoxShadow.qml places it around a box). The finished
// shadow is kept once, at the size its blur ran at, as the item's texture.
class SoftShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    qreal blur() const { return m_blur; }
    void setBlur(qreal b);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal y);

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString m_textureKey;  // what the node's texture shows: size, shape and colour
    QColor m_color = QColor(0, 0, 0, 40);
    qreal m_radius = 0;
    qreal m_blur = 16;
    qreal m_offsetY = 0;
};

// A rounded box filled with a linear gradient between any two corners (QML's own Gradient
// only runs vertically or horizontally), with an optional border.
class GradientBox : public PaintedPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    // Direction of the gradient in item coordinates (0..1): from the start point to the end.
    Q_PROPERTY(QPointF startPoint READ startPoint WRITE setStartPoint NOTIFY changed)
    Q_PROPERTY(QPointF endPoint READ endPoint WRITE setEndPoint NOTIFY changed)
public:
    explicit GradientBox(QQuickItem* parent = nullptr);

    QColor startColor() const { return m_start; }
    void setStartColor(const QColor& c);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor& c);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& c);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal w);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF& p);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF& p);

Q_SIGNALS:
    void changed();

protected:
    void paintPicture(QPainter* painter) override;

private:
    QColor m_start = Qt::white;
    QColor m_end = Qt::white;
    QColor m_border = Qt::transparent;
    qreal m_borderWidth = 0;
    qreal m_radius = 0;
    QPointF m_startPoint{0, 0};
    QPointF m_endPoint{1, 1};
};
