#pragma once

#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

// Draws a rendered page or a raster image scaled to the item with smooth filtering.
class PrintPreviewImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    explicit PrintPreviewImage(QQuickItem* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;
Q_SIGNALS:
    void imageChanged();
private:
    QImage m_image;
};
