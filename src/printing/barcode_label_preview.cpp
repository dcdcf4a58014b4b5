/*
 * Keeps the texts of a label preview, with translated fallbacks for a missing name or code, and
 * paints a strip of bars for it. The strip is decoration: it depends on whether there is a code,
 * never on the code's characters.
 */
#include "printing/barcode_label_preview.h"

#include "core/translation.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <iterator>

// The setters signal only a real change, so writing the same value back causes no further updates.
void BarcodeLabelPreviewState::setName(const QString& v) { if (v != m_name) { m_name = v; Q_EMIT changed(); } }
void BarcodeLabelPreviewState::setCode(const QString& v) { if (v != m_code) { m_code = v; Q_EMIT changed(); } }
void BarcodeLabelPreviewState::setPriceText(const QString& v) { if (v != m_priceText) { m_priceText = v; Q_EMIT changed(); } }
void BarcodeLabelPreviewState::setLanguage(const QString& v) { if (v != m_language) { m_language = v; Q_EMIT changed(); } }

QString BarcodeLabelPreviewState::displayName() const
{
    // A name of only spaces counts as missing.
    const QString name = m_name.trimmed();
    return name.isEmpty() ? translate(m_language, QStringLiteral("منتج بدون اسم"), QStringLiteral("Unnamed product")) : name;
}

QString BarcodeLabelPreviewState::priceLine() const
{
    return translate(m_language, QStringLiteral("السعر"), QStringLiteral("Price")) + QStringLiteral(": ") + m_priceText;
}

QString BarcodeLabelPreviewState::displayCode() const
{
    return hasCode() ? m_code.trimmed() : translate(m_language, QStringLiteral("بدون باركود"), QStringLiteral("No barcode"));
}

void BarcodePreviewStrip::setHasCode(bool v)
{
    if (v == m_hasCode)
        return;
    m_hasCode = v;
    Q_EMIT hasCodeChanged();
    update();
}

void BarcodePreviewStrip::paint(QPainter* painter)
{
    // Bar widths in units, repeated across the strip; gaps of one unit between bars.
    static constexpr int kPattern[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2, 1, 3, 1, 2, 2, 1, 1};
    const double unit = 2.0;
    const QColor bar = m_hasCode ? QColor(0x11, 0x11, 0x11) : QColor(0xD1, 0xD5, 0xDB);
    double x = 0;
    int i = 0;
    while (x < width()) {
        const double w = kPattern[i % std::size(kPattern)] * unit;
        // The last bar is cut at the right edge.
        painter->fillRect(QRectF(x, 0, std::min(w, width() - x), height()), bar);
        // Gaps cycle through one, two and three units, so the first bars start at 0, 6, 12 and 20.
        x += w + unit * ((i % 3) + 1);
        ++i;
    }
}
