/*
 * Paints one image stretched over the whole item and schedules a repaint when another is set.
 */
#include "printing/print_preview_image.h"

#include <QtGui/QPainter>

PrintPreviewImage::PrintPreviewImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PrintPreviewImage::setImage(const QImage& image)
{
    // Copies sharing pixel data share this key, so setting one again does nothing.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void PrintPreviewImage::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
