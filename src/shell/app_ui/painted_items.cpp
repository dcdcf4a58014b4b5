#include "shell/app_ui/painted_items.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString localPath(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toString();
}

// Points `reader` at the file by its suffix first: recognising a file from its contents loads
// every image plugin to ask each about it, which the splash's logo would wait on. A file whose
// suffix does not tell its format is recognised from its contents.
void openImage(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > path.lastIndexOf(QLatin1Char('/'))) {
        reader.setFormat(path.mid(dot + 1).toLower().toLatin1());
        reader.setAutoDetectImageFormat(false);
        if (reader.canRead())
            return;
        reader.setFileName(path);
        reader.setFormat({});
    }
    reader.setAutoDetectImageFormat(true);
}

// Whether the picture at `path` can be read. Asking costs a look through the image plugins'
// keys for every icon; the pictures built into the application never change, so each is asked
// about once. A built-in picture whose suffix names a format the plugins read is taken as
// readable once it is there: it ships with the application, and asking the plugins for each
// of the shell's few dozen icons, as its first screen is built, walked their keys each time.
bool canReadPicture(const QString& path)
{
    thread_local QHash<QString, bool> builtInReadable;
    const bool builtIn = path.startsWith(QLatin1Char(':'));
    if (builtIn) {
        if (const auto it = builtInReadable.constFind(path); it != builtInReadable.constEnd())
            return it.value();
        thread_local const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        if (dot > path.lastIndexOf(QLatin1Char('/')) && formats.contains(path.mid(dot + 1).toLower().toLatin1())) {
            const bool readable = QFile::exists(path);
            builtInReadable.insert(path, readable);
            return readable;
        }
    }
    QImageReader reader;
    openImage(reader, path);
    const bool readable = reader.canRead();
    if (builtIn)
        builtInReadable.insert(path, readable);
    return readable;
}

// One pass of a box blur over the alpha channel (colour is uniform in a shadow), rows or
// columns; three passes approximate a Gaussian.
void boxBlurAlpha(std::vector<float>& a, int w, int h, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<float> line(length);
    const float norm = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? a[l * w + i] : a[i * w + l]; };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0.0f;
        for (int i = 0; i < length; ++i) {
            at(i) = sum * norm;
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                sum -= line[out];
            if (in < length)
                sum += line[in];
        }
    }
}

} // namespace

PaintedPicture::PaintedPicture(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PaintedPicture::repaint()
{
    m_stale = true;
    update();
}

void PaintedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* PaintedPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (width() <= 0 || height() <= 0 || !window()) {
        delete node;
        m_stale = true;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // Whole pixels, as a painted item keeps and shows its picture.
    const QRectF shown(0, 0, std::max(1, qRound(width())), std::max(1, qRound(height())));
    const QSize pixels = (shown.size() * dpr).toSize();
    if (!node || m_stale || pixels != m_pictureSize) {
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.scale(dpr, dpr);
            paintPicture(&p);
        }
        // A new node for a new picture: the node owns its texture and frees it with itself.
        delete node;
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        QSGTexture* texture = window()->createTextureFromImage(picture);
        node->setTexture(texture);
        node->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        m_pictureSize = pixels;
        m_stale = false;
    }
    node->setRect(shown);
    return node;
}

TintedImage::TintedImage(QQuickItem* parent) : PaintedPicture(parent) {}

void TintedImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    // No source (an icon switched off) is no file to read.
    if (m_source.isEmpty()) {
        m_valid = false;
    } else {
        m_valid = canReadPicture(localPath(m_source));
    }
    Q_EMIT sourceChanged();
    repaint();
}

void TintedImage::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    repaint();
}

void TintedImage::setMirror(bool mirror)
{
    if (mirror == m_mirror)
        return;
    m_mirror = mirror;
    Q_EMIT mirrorChanged();
    repaint();
}

QImage TintedImage::renderTinted(const QSize& pixels) const
{
    QImageReader reader;
    openImage(reader, localPath(m_source));
    const QSize natural = reader.size();
    QSize target = pixels;
    if (natural.isValid() && !natural.isEmpty())
        target = natural.scaled(pixels, Qt::KeepAspectRatio);
    reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != target)
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), m_color);
    p.end();
    return image;
}

void TintedImage::paintPicture(QPainter* painter)
{
    if (m_source.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))), std::max(1, int(std::ceil(height() * dpr))));
    // Tinted for this one painting: the picture painted from it is the copy that stays.
    const QImage tinted = renderTinted(pixels);
    if (tinted.isNull())
        return;
    const QSizeF logical(tinted.width() / dpr, tinted.height() / dpr);
    const QRectF target((width() - logical.width()) / 2, (height() - logical.height()) / 2,
                        logical.width(), logical.height());
    if (m_mirror) {
        painter->translate(width(), 0);
        painter->scale(-1, 1);
    }
    painter->drawImage(target, tinted);
}

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void SoftShadow::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    Q_EMIT changed();
    update();
}

void SoftShadow::setRadius(qreal r)
{
    if (qFuzzyCompare(r, m_radius))
        return;
    m_radius = r;
    Q_EMIT changed();
    update();
}

void SoftShadow::setBlur(qreal b)
{
    if (qFuzzyCompare(b, m_blur))
        return;
    m_blur = b;
    Q_EMIT changed();
    update();
}

void SoftShadow::setOffsetY(qreal y)
{
    if (qFuzzyCompare(y, m_offsetY))
        return;
    m_offsetY = y;
    Q_EMIT changed();
    update();
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    const QRectF extent(0, 0, width(), height());
    const QRectF box(m_blur, m_blur + m_offsetY, width() - 2 * m_blur, height() - 2 * m_blur - m_offsetY);
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0 || box.width() <= 0 || box.height() <= 0 || !window()) {
        delete node;
        m_textureKey.clear();
        return nullptr;
    }
    // The blur runs on a reduced copy: a shadow has no detail to lose, and a full-size
    // pass on a page-wide card would cost more than the frame.
    const qreal reduce = m_blur > 8 ? 0.25 : 1.0;
    const int w = std::max(1, int(std::ceil(extent.width() * reduce)));
    const int h = std::max(1, int(std::ceil(extent.height() * reduce)));
    const QString key = QStringLiteral("%1x%2-%3-%4-%5-%6-%7x%8")
                            .arg(w)
                            .arg(h)
                            .arg(m_radius)
                            .arg(m_blur)
                            .arg(m_offsetY)
                            .arg(m_color.rgba64().toArgb32(), 0, 16)
                            .arg(width())
                            .arg(height());
    if (!node || key != m_textureKey) {
        // A new node for a new look: the node owns its texture and frees it with itself.
        delete node;
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(reduce, reduce);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(box, m_radius, m_radius);
        }
        std::vector<float> alpha(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < w; ++x)
                alpha[size_t(y) * w + x] = float(qAlpha(row[x])) / 255.0f;
        }
        // Blur radius to sigma as the usual drop-shadow convention; three box passes.
        const double sigma = m_blur * 0.57735 + 0.5;
        const int boxRadius = std::max(1, int(std::lround(sigma * reduce * 0.9)));
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(alpha, w, h, boxRadius, true);
            boxBlurAlpha(alpha, w, h, boxRadius, false);
        }
        // The mask's own pixels take the blurred shadow, then its colour.
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const float a = std::clamp(alpha[size_t(y) * w + x], 0.0f, 1.0f);
                row[x] = qPremultiply(qRgba(0, 0, 0, int(a * 255.0f + 0.5f)));
            }
        }
        {
            QPainter p(&mask);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(mask.rect(), m_color);
        }
        // The reduced picture is the texture, stretched over the item by the scene graph as
        // the painted item stretched it into its own picture: a blur has no detail a linear
        // filter could lose, and a full-size copy of a page-wide card's shadow is a megabyte.
        QSGTexture* texture = window()->createTextureFromImage(mask);
        node->setTexture(texture);
        node->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        m_textureKey = key;
    }
    node->setRect(extent);
    return node;
}

GradientBox::GradientBox(QQuickItem* parent) : PaintedPicture(parent) {}

#define KORVANTA_SETTER(name, member, type)                                                         \
    void GradientBox::name(type value)                                                             \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Q_EMIT changed();                                                                          \
        repaint();                                                                                 \
    }
KORVANTA_SETTER(setStartColor, m_start, const QColor&)
KORVANTA_SETTER(setEndColor, m_end, const QColor&)
KORVANTA_SETTER(setBorderColor, m_border, const QColor&)
KORVANTA_SETTER(setBorderWidth, m_borderWidth, qreal)
KORVANTA_SETTER(setRadius, m_radius, qreal)
KORVANTA_SETTER(setStartPoint, m_startPoint, const QPointF&)
KORVANTA_SETTER(setEndPoint, m_endPoint, const QPointF&)
#undef KORVANTA_SETTER

void GradientBox::paintPicture(QPainter* painter)
{
    const qreal inset = m_borderWidth / 2;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    QLinearGradient gradient(QPointF(m_startPoint.x() * width(), m_startPoint.y() * height()),
                             QPointF(m_endPoint.x() * width(), m_endPoint.y() * height()));
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter->setBrush(gradient);
    if (m_borderWidth > 0 && m_border.alpha() > 0)
        painter->setPen(QPen(m_border, m_borderWidth));
    else
        painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(box, std::max<qreal>(0, m_radius - inset), std::max<qreal>(0, m_radius - inset));
}
