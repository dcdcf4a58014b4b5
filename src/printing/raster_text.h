#pragma once

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QTextLayout>

#include <memory>

class QPainter;

// Text laid out for the raster receipts and labels, where one drawing unit is one pixel:
// wrapped to a width, cut with an ellipsis past its line limit, shaped right to left where
// asked. Measuring needs no painter, so a drawing can be sized before it is painted.

struct RasterTextStyle
{
    double sizePx = 14;
    int weight = 600;           // 400, 600, 700, 800 or 900 (the last two drawn bold)
    QColor colour = QColor(0x10, 0x10, 0x10);
    double lineHeight = 1.18;
    double letterSpacing = 0.1;
    Qt::Alignment alignment = Qt::AlignLeft;  // Left, Right or HCenter within the width
    int maxLines = 0;           // 0: no limit
    QString ellipsis = QStringLiteral("…");
};

class RasterText
{
public:
    RasterText(const QString& text, const RasterTextStyle& style, double maxWidth, bool rightToLeft);
    ~RasterText();
    RasterText(RasterText&&) noexcept;

    // The widest line (at most the maximum width) and the lines' height.
    double width() const { return m_width; }
    double height() const { return m_height; }
    int lineCount() const;
    // The text box's top-left corner at `topLeft`, each line aligned inside the box's width.
    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    void layOut(const QString& text, double maxWidth);

    RasterTextStyle m_style;
    bool m_rightToLeft;
    QFont m_font;
    std::unique_ptr<QTextLayout> m_layout;
    double m_width = 0;
    double m_height = 0;
};

// The receipt face at a weight and a pixel size; the bundled faces are registered on first use.
QFont rasterReceiptFont(double sizePx, int weight);
// A white image of the size whose pixels are also its points, so fonts sized in pixels draw so.
QImage newRasterCanvas(int width, int height);
