/*
 * Converts colours between 0xAARRGGBB numbers and hex text, darkens them, and sizes section sheets
 * to their window. The UiRules methods carry colour numbers as doubles, which hold every 32-bit
 * value exactly, and hand text and size work to the free functions.
 */
#include "shell/app_ui/colour_and_sheet_rules.h"

#include <algorithm>

QString hexColorText(quint32 argb)
{
    // The mask drops alpha, and the padding keeps leading zeros: 0xFF00A1B2 gives "#00A1B2".
    return QLatin1Char('#') + QStringLiteral("%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> parseHexColorValue(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1Char('#')))
        rest.remove(0, 1);
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        rest.remove(0, 2);
    if (rest.size() != 6 && rest.size() != 8)
        return std::nullopt;
    bool ok = false;
    const quint32 value = rest.toUInt(&ok, 16);
    // toUInt takes a sign and spaces; a colour's digits are hex digits alone.
    const bool digitsOnly = std::all_of(rest.begin(), rest.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
    if (!ok || !digitsOnly)
        return std::nullopt;
    // Eight digits are accepted but their alpha is replaced: "80FF0000" gives 0xFFFF0000.
    return 0xFF000000u | (value & 0xFFFFFFu);
}

QSizeF sectionSheetSize(const QSizeF& window)
{
    // A 1000 x 700 window gives 936 x 644; one smaller than the margins gives 0, not a negative
    // size.
    return {std::max(0.0, std::min(window.width() - 64, 1080.0)), std::max(0.0, std::min(window.height() - 56, 860.0))};
}

QString UiRules::hexColorText(double argb) const
{
    // Going through qint64 keeps a negative number defined; a direct cast to quint32 would not be.
    return ::hexColorText(quint32(qint64(argb)));
}

double UiRules::parseHexColor(const QString& text) const
{
    const auto value = parseHexColorValue(text);
    // Parsed colours are opaque and so at least 0xFF000000, which leaves -1 free to mean
    // unreadable text.
    return value ? double(*value) : -1.0;
}

QSizeF UiRules::sectionSheetSize(qreal windowWidth, qreal windowHeight) const
{
    return ::sectionSheetSize(QSizeF(windowWidth, windowHeight));
}

double UiRules::opaqueArgb(const QColor& colour) const
{
    return double(0xFF000000u | (colour.rgb() & 0xFFFFFFu));
}

QColor UiRules::towardBlack(const QColor& colour, qreal amount) const
{
    // An amount of 0.25 keeps three quarters of each channel; alpha is untouched.
    const qreal keep = 1.0 - std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(float(colour.redF() * keep), float(colour.greenF() * keep), float(colour.blueF() * keep),
                            colour.alphaF());
}
