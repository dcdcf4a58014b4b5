#pragma once

#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

// Draws a rendered page or a raster image scaled to the item with smooth filtering.
class PrintPreviewImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QVariant for QML: QImage is not a type the QML tools know.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
public:
    explicit PrintPreviewImage(QQuickItem* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QVariant imageValue() const { return QVariant::fromValue(m_image); }
    void setImageValue(const QVariant& image) { setImage(image.value<QImage>()); }
    void paint(QPainter* painter) override;
Q_SIGNALS:
    void imageChanged();
private:
    QImage m_image;
};
