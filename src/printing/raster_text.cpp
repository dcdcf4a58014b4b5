/*
 * Measures text before it is drawn and later paints it with the same line breaks. The constructor
 * picks the font, wraps the text through layOut and stores the resulting size; paint reuses the
 * stored lines and shifts them by their alignment. Measuring runs against a tiny image with the
 * same resolution as the canvases from newRasterCanvas, so a size worked out in advance holds on
 * such a canvas.
 */
#include "printing/raster_text.h"

#include "assets/assets.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <algorithm>
#include <mutex>

namespace {

// 72 dots per inch: a point is a pixel, so QFont's fractional point sizes are pixel sizes.
constexpr int kDotsPerMeter = 2835;

const QImage& measuringDevice()
{
    static const QImage device = newRasterCanvas(1, 1);
    return device;
}

} // namespace

QImage newRasterCanvas(int width, int height)
{
    // A QImage with a zero or negative side would be null and could not be painted on.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

QFont rasterReceiptFont(double sizePx, int weight)
{
    static std::once_flag registered;
    std::call_once(registered, [] { Assets::registerFonts(); });
    QFont font(Assets::kFontFamily);
    font.setPointSizeF(sizePx);
    // Weights between the steps fall to the lower one: 650 draws as DemiBold, 500 as Normal.
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

RasterText::RasterText(const QString& text, const RasterTextStyle& style, double maxWidth, bool rightToLeft)
    : m_style(style), m_rightToLeft(rightToLeft), m_font(rasterReceiptFont(style.sizePx, style.weight))
{
    if (style.letterSpacing != 0)
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    layOut(text, std::max(1.0, maxWidth));
}

RasterText::~RasterText() = default;
RasterText::RasterText(RasterText&&) noexcept = default;

int RasterText::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

void RasterText::layOut(const QString& text, double maxWidth)
{
    QString shown = text;
    // The first pass finds whether the text overruns maxLines; the second lays out the shortened
    // text and ends in the return, whatever it finds. With maxLines 2, a third valid line sets
    // cut, while text of exactly two lines stays whole.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_layout = std::make_unique<QTextLayout>(shown, m_font, const_cast<QImage*>(&measuringDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        m_layout->setTextOption(option);
        const double lineStep = m_style.sizePx * m_style.lineHeight;
        m_layout->beginLayout();
        int lines = 0;
        bool cut = false;
        while (true) {
            QTextLine line = m_layout->createLine();
            if (!line.isValid())
                break;
            if (m_style.maxLines > 0 && lines == m_style.maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(maxWidth);
            line.setPosition(QPointF(0, lines * lineStep + (lineStep - line.height()) / 2));
            ++lines;
        }
        m_layout->endLayout();
        if (cut && attempt == 0) {
            // The last kept line is cut with the ellipsis and the text laid out again.
            const QTextLine last = m_layout->lineAt(lines - 1);
            const QFontMetricsF metrics(m_font, &measuringDevice());
            const QString tail = shown.mid(last.textStart());
            shown = shown.left(last.textStart())
                + metrics.elidedText(tail + m_style.ellipsis, m_rightToLeft ? Qt::ElideLeft : Qt::ElideRight, maxWidth);
            if (!shown.endsWith(m_style.ellipsis))
                shown = shown.left(last.textStart())
                    + metrics.elidedText(tail, Qt::ElideRight, maxWidth - metrics.horizontalAdvance(m_style.ellipsis))
                    + m_style.ellipsis;
            continue;
        }
        m_width = 0;
        for (int i = 0; i < m_layout->lineCount(); ++i)
            m_width = std::max(m_width, std::min(maxWidth, m_layout->lineAt(i).naturalTextWidth()));
        m_height = lines * lineStep;
        return;
    }
}

void RasterText::paint(QPainter& painter, const QPointF& topLeft) const
{
    if (!m_layout)
        return;
    painter.save();
    painter.setPen(m_style.colour);
    painter.setFont(m_font);
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        // Alignment works within the widest line, not maxWidth: beside a line of 100, one of 60
        // shifts by 20 when centred and by 40 when right-aligned.
        const double lineWidth = std::min(m_width, line.naturalTextWidth());
        double offset = 0;
        if (m_style.alignment & Qt::AlignHCenter)
            offset = (m_width - lineWidth) / 2;
        else if (m_style.alignment & Qt::AlignRight)
            offset = m_width - lineWidth;
        // A right-to-left line sits at the right end of the layout width, so a 60-wide line in 200
        // has its left edge at 140. Subtracting that edge leaves the offset alone to place the
        // line.
        const double left = line.naturalTextRect().left();
        line.draw(&painter, QPointF(topLeft.x() + offset - left, topLeft.y()));
    }
    painter.restore();
}
