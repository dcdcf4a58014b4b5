/*
 * Turns an icon key into SVG path data and, on request, into a complete one-colour SVG document.
 * receiptIconSvg gets its outline from receiptIconPath, which looks the key up in a hash built on
 * first use and kept for the life of the process. The outlines are literals except the gear, which
 * is computed once while that hash is being filled.
 */
#include "printing/receipt_icons.h"

#include <QtCore/QHash>

#include <cmath>
#include <numbers>

namespace {

// Eight teeth around a hollow hub, drawn even-odd so the hub stays open.
QString gearPath()
{
    QString path;
    const double outer = 10.5;
    const double inner = 8.0;
    // Four points make one tooth and the gap after it: i = 0 and 1 lie on the outer radius, 2 and
    // 3 on the inner, 4 and 5 on the outer again. Steps are 11.25 degrees, and the half-step shift
    // back puts the first tooth's tip evenly about angle 0, from -5.625 to 5.625 degrees. The
    // first point comes out as "M22.45 10.97".
    for (int i = 0; i < 32; ++i) {
        const double angle = (i / 32.0) * 2 * std::numbers::pi - std::numbers::pi / 32;
        const bool tooth = (i / 2) % 2 == 0;
        const double r = tooth ? outer : inner;
        // Plain %1 markers format numbers in the C locale, so the decimal sign is a dot whatever
        // the user's language; a comma would be read as a separator in path data.
        path += QStringLiteral("%1%2 %3").arg(i == 0 ? QStringLiteral("M") : QStringLiteral("L"))
                    .arg(12 + r * std::cos(angle), 0, 'f', 2)
                    .arg(12 + r * std::sin(angle), 0, 'f', 2);
    }
    // The z closes the outline, then two half arcs of radius 3.5 go from (12, 8.5) down to (12,
    // 15.5) and back, a circle about the grid's centre.
    return path + QStringLiteral("zM12 8.5a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7z");
}

const QHash<QString, QString>& paths()
{
    // A new outline must be drawn for the 24 by 24 grid, because receiptIconSvg writes that
    // viewBox for whichever key it is given.
    static const QHash<QString, QString> table = {
        {QStringLiteral("phone"),
         QStringLiteral("M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 "
                        "3.57.57.55 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 "
                        ".45 1 1 0 1.25.2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z")},
        {QStringLiteral("location"),
         QStringLiteral("M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5a2.5 2.5 0 1 1 "
                        "0-5 2.5 2.5 0 0 1 0 5z")},
        {QStringLiteral("user"),
         QStringLiteral("M12 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm0 2c-2.67 0-8 1.34-8 4v2h16v-2c0-"
                        "2.66-5.33-4-8-4z")},
        {QStringLiteral("device"),
         QStringLiteral("M17 1H7C5.9 1 5 1.9 5 3v18c0 1.1.9 2 2 2h10c1.1 0 2-.9 2-2V3c0-1.1-.9-2-2-2zm0 17H7V4h10v14z"
                        "m-5 3.5a1.2 1.2 0 1 1 0-2.4 1.2 1.2 0 0 1 0 2.4z")},
        {QStringLiteral("money"),
         QStringLiteral("M11.8 10.9c-2.27-.59-3-1.2-3-2.15 0-1.09 1.01-1.85 2.7-1.85 1.78 0 2.44.85 2.5 2.1h2.21c-.07-"
                        "1.72-1.12-3.3-3.21-3.81V3h-3v2.16c-1.94.42-3.5 1.68-3.5 3.61 0 2.31 1.91 3.46 4.7 4.13 2.5.6 "
                        "3 1.48 3 2.41 0 .69-.49 1.79-2.7 1.79-2.06 0-2.87-.92-2.98-2.1h-2.2c.12 2.19 1.76 3.42 3.68 "
                        "3.83V21h3v-2.15c1.95-.37 3.5-1.5 3.5-3.55 0-2.84-2.43-3.81-4.7-4.4z")},
        {QStringLiteral("note"),
         QStringLiteral("M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 "
                        "0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z")},
        {QStringLiteral("shield"),
         QStringLiteral("M12 1L3 5v6c0 5.55 3.84 10.74 9 12 5.16-1.26 9-6.45 9-12V5l-9-4zm-2 16l-4-4 1.41-1.41L10 "
                        "14.17l6.59-6.59L18 9l-8 8z")},
        {QStringLiteral("status"),
         QStringLiteral("M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 1.41-1.41L10 "
                        "14.17l7.59-7.59L19 8l-9 9z")},
        {QStringLiteral("receipt"),
         QStringLiteral("M14 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2"
                        "zm-3-5V3.5L18.5 9H13z")},
        {QStringLiteral("warning"), QStringLiteral("M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z")},
        {QStringLiteral("gear"), gearPath()},
        {QStringLiteral("wallet"),
         QStringLiteral("M21 18v1c0 1.1-.9 2-2 2H5c-1.11 0-2-.9-2-2V5c0-1.1.89-2 2-2h14c1.1 0 2 .9 2 2v1h-9c-1.11 0-2 "
                        ".9-2 2v8c0 1.1.89 2 2 2h9zm-9-2h10V8H12v8zm4-2.5a1.5 1.5 0 1 1 0-3 1.5 1.5 0 0 1 0 3z")},
        {QStringLiteral("calendar"),
         QStringLiteral("M19 3h-1V1h-2v2H8V1H6v2H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2"
                        "-2zm0 16H5V8h14v11zM7 10h5v5H7z")},
        {QStringLiteral("card"),
         QStringLiteral("M20 4H4c-1.11 0-2 .89-2 2v12c0 1.11.89 2 2 2h16c1.11 0 2-.89 2-2V6c0-1.11-.89-2-2-2zm0 14H4v-6"
                        "h16v6zm0-10H4V6h16v2z")},
    };
    return table;
}

} // namespace

QString receiptIconPath(const QString& key)
{
    static const QString notice = QStringLiteral(
        "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z");
    // Keys match exactly, case included, so "Phone" gets the notice sign.
    return paths().value(key, notice);
}

QByteArray receiptIconSvg(const QString& key, const QColor& colour)
{
    // Zero padding keeps two digits per channel, so 5 becomes "05" and the string stays seven
    // characters long. Alpha is dropped.
    const QString fill = QStringLiteral("#%1%2%3")
                             .arg(colour.red(), 2, 16, QLatin1Char('0'))
                             .arg(colour.green(), 2, 16, QLatin1Char('0'))
                             .arg(colour.blue(), 2, 16, QLatin1Char('0'));
    // The even-odd rule leaves inner outlines open whichever way round they are drawn. Both values
    // go into one arg call, which fills the markers in a single pass.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill-rule=\"evenodd\" "
                          "fill=\"%1\" d=\"%2\"/></svg>")
        .arg(fill, receiptIconPath(key))
        .toUtf8();
}
