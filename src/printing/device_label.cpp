/*
 * Lays out and paints a device sticker as a raster image. deviceLabelGeometry turns the label's
 * millimetres into a layout 304 units wide, deviceLabelValues prepares the texts, and
 * drawDeviceLabelImage paints them through LabelDrawing. Drawing positions are in design units and
 * the painter's scale turns them into pixels, so a layout change needs no pixel sums. Thresholding
 * comes last, once painting has ended.
 */
#include "printing/device_label.h"

#include "core/workshop_controller.h"
#include "printing/image_pdf.h"
#include "printing/raster_text.h"
#include "printing/receipt_qr.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

DeviceLabelGeometry deviceLabelGeometry(const PrinterLabelSizePreset& label)
{
    DeviceLabelGeometry g;
    if (label.heightMm > 0 && label.widthMm > 0) {
        // Keeps the label's proportions at 304 units of width: 50 by 30 mm gives 182.4, rounded to
        // 182. The clamp bounds very flat or very long labels, and a size with a zero or negative
        // side skips this and keeps the default of 220.
        const double ratio = double(label.heightMm) * 304.0 / double(label.widthMm);
        g.designHeight = std::clamp(int(std::lround(ratio)), 170, 520);
    }
    g.rasterWidth = labelEscRasterWidthPx(label);
    g.scale = g.rasterWidth / 304.0;
    g.rasterHeight = int(std::lround(g.designHeight * g.scale));
    const double Hd = g.designHeight;
    // Heights are whole numbers, so the tall layout starts at 341. Its QR box is centred on x 152,
    // and the fields begin 12 units below the box.
    g.tall = Hd > 340.48;
    if (g.tall) {
        g.qrBox = QRectF(QPointF(88.16, 56), QPointF(215.84, 183.68));
        g.fieldLeft = 16;
        g.fieldRight = 288;
        g.fieldTop = 195.68;
        g.fieldHeight = std::max(44.0, (Hd - 195.68 - 12) / 3);
        g.issueLines = Hd > 390 ? 3 : 2;
    } else {
        // B is the height shared by the three fields and Q the side of the QR square. For a height
        // of 182, B is 112 and Q is 100: the square starts at x 188, y 62, the fields stop at x
        // 176, and each is about 37.3 high.
        const double B = Hd - 70;
        const double Q = std::clamp(B - 12, 78.0, 112.0);
        g.qrBox = QRectF(304 - Q - 16, 56 + (B - Q) / 2, Q, Q);
        g.fieldLeft = 16;
        g.fieldRight = 304 - Q - 28;
        g.fieldTop = 56;
        g.fieldHeight = B / 3;
        g.issueLines = B > 120 ? 2 : 1;
    }
    return g;
}

DeviceLabelValues deviceLabelValues(const WorkshopController& workshop, const DeviceModel& ticket)
{
    const auto orElse = [&](const QString& value, const char* ar, const char* en) {
        const QString trimmed = value.trimmed();
        return trimmed.isEmpty() ? workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en)) : trimmed;
    };
    // The values fill the struct in declaration order and are all strings, so a swapped pair would
    // still compile. The ticket id gets no substitute text, because it is what the QR code
    // encodes.
    return {orElse(workshop.settings().identity().workshopName(), "مركز الصيانة", "Service Center"),
            orElse(ticket.customerName, "بدون اسم", "No name"),
            orElse(workshop.regional()->normalizePhoneNumber(ticket.customerPhone), "بدون رقم", "No phone"),
            orElse(ticket.issue, "بدون عطل", "No issue"),
            ticket.ticketId.trimmed()};
}

namespace {

// Holds a reference to the caller's painter, which must outlive it, and applies one font scale per
// text direction to the sizes passed in.
class LabelDrawing
{
public:
    LabelDrawing(QPainter& painter, bool rightToLeft)
        : m_p(painter), m_rtl(rightToLeft), m_fontScale(rightToLeft ? 1.1 : 1.02)
    {
    }

    RasterText text(const QString& value, double size, int weight, int maxLines, double maxWidth,
                    Qt::Alignment alignment) const
    {
        RasterTextStyle style;
        style.sizePx = size * m_fontScale;
        style.weight = weight;
        style.colour = Qt::black;
        style.lineHeight = 1.08;
        style.letterSpacing = 0;
        style.maxLines = maxLines;
        style.alignment = alignment;
        return RasterText(value, style, maxWidth, m_rtl);
    }

    // The value starts 1.5 units below the measured label. The box height is not enforced here;
    // only the line limit restrains a long value, and one allowed several lines is set slightly
    // smaller.
    void field(const QString& label, const QString& value, const QRectF& box, int valueLines)
    {
        const Qt::Alignment start = m_rtl ? Qt::AlignRight : Qt::AlignLeft;
        const RasterText labelText = text(label, 9.2, 800, 1, box.width(), start);
        const RasterText valueText = text(value, valueLines > 1 ? 12.4 : 13.4, 900, valueLines, box.width(), start);
        // Aligned within the box's width: a right-to-left text ends at the box's right edge.
        const auto left = [&](const RasterText& t) { return m_rtl ? box.right() - t.width() : box.left(); };
        labelText.paint(m_p, QPointF(left(labelText), box.top()));
        valueText.paint(m_p, QPointF(left(valueText), box.top() + labelText.height() + 1.5));
    }

    void qr(const QString& ticketId, const QRectF& box)
    {
        m_p.setPen(QPen(Qt::black, 1.15));
        m_p.setBrush(Qt::white);
        m_p.drawRoundedRect(box, 8, 8);
        // The frame is already painted, so a failed encoding leaves an empty box on the label.
        const std::optional<QrModules> qr = encodeQr(ticketId, QrErrorCorrection::High);
        if (!qr)
            return;
        const double S = box.width();
        const int n = qr->size;
        const double g = std::max(4.0, 0.06 * S);
        // Modules get a whole number of units so that they are all the same size. With S 100 and n
        // 25, the margin g is 6, u is 88 / 25 floored to 3, and o centres the 75-unit code at an
        // offset of 12.
        const double u = std::max(1.0, std::floor((S - 2 * g) / n));
        const double o = std::floor((S - n * u) / 2);
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Qt::black);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (qr->isDark(i, j))
                    m_p.drawRect(QRectF(std::round(box.left() + o + j * u), std::round(box.top() + o + i * u), u, u));
        m_p.restore();
    }

private:
    QPainter& m_p;
    bool m_rtl;
    double m_fontScale;
};

} // namespace

QImage drawDeviceLabelImage(const WorkshopController& workshop, const DeviceModel& ticket,
                            const PrinterLabelSizePreset& label)
{
    const DeviceLabelGeometry g = deviceLabelGeometry(label);
    const DeviceLabelValues v = deviceLabelValues(workshop, ticket);
    const bool rtl = workshop.isArabicLanguage();
    const double Hd = g.designHeight;

    QImage image = newRasterCanvas(g.rasterWidth, g.rasterHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(g.scale, g.scale);
    painter.fillRect(QRectF(0, 0, 304, Hd), Qt::white);
    painter.setPen(QPen(Qt::black, 1.35));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(3.5, 3.5), QPointF(300.5, Hd - 3.5)), 10, 10);

    LabelDrawing draw(painter, rtl);
    const RasterText workshopName = draw.text(v.workshop, 12, 900, 2, 264, Qt::AlignHCenter);
    workshopName.paint(painter, QPointF((304 - workshopName.width()) / 2, 12));
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(QPointF(18, 44), QPointF(286, 44));

    draw.qr(v.ticketId, g.qrBox);
    const double width = g.fieldRight - g.fieldLeft;
    const auto box = [&](int row) {
        return QRectF(g.fieldLeft, g.fieldTop + row * g.fieldHeight, width, g.fieldHeight);
    };
    draw.field(workshop.tr(QStringLiteral("صاحب الجهاز"), QStringLiteral("Owner")), v.owner, box(0), 1);
    draw.field(workshop.tr(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone")), v.phone, box(1), 1);
    draw.field(workshop.tr(QStringLiteral("العطل"), QStringLiteral("Issue")), v.issue, box(2), g.issueLines);
    // Painting must be finished before the image is read. The threshold then settles the grey
    // pixels that antialiasing leaves along edges.
    painter.end();
    return thresholdLuminance(image, 0.82);
}
