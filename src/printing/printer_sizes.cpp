/*
 * Turns paper widths, label ids and typed sizes into the fixed values that print jobs use:
 * presets, raster widths, paper names and page formats in points. The label look-ups share one
 * list that is built once, and fall back to its first entry instead of failing. Paper names and
 * raster widths snap the width first, while the page format functions compare the raw millimetres
 * with 148 and 210. The look-ups return references into the shared list, and the other results are
 * plain values.
 */
#include "printing/printer_sizes.h"

#include "core/settings_values.h"

using namespace SettingsValues;

#include <QtCore/QRegularExpression>

#include <cmath>

namespace {

// Ids are lower case with an ASCII "x", the form normalizePrinterLabelSize brings its text to; an
// id written otherwise would never match there. The numbers are width, then height, so "40x57"
// holds 57 and 40. "auto_38" must stay first, because both look-ups return the front entry when
// nothing matches.
QList<PrinterLabelSizePreset> buildPresets()
{
    // "40x57" is a horizontal label 57 mm wide; "80x30" stands between "60x40" and "70x40"
    // because the menus have always listed it there.
    return {
        {QStringLiteral("auto_38"), 38, 0, QStringLiteral("يحافظ على مقاس الملصقات الحالي"), QStringLiteral("Keeps the current label size")},
        {QStringLiteral("25x15"), 25, 15, QStringLiteral("باركود صغير جداً"), QStringLiteral("Very small barcode")},
        {QStringLiteral("25x20"), 25, 20, QStringLiteral("أسعار وأكواد صغيرة"), QStringLiteral("Small prices and codes")},
        {QStringLiteral("30x20"), 30, 20, QStringLiteral("باركود صغير ورفوف ضيقة"), QStringLiteral("Small barcode and narrow shelves")},
        {QStringLiteral("30x25"), 30, 25, QStringLiteral("ملصقات أسعار صغيرة"), QStringLiteral("Small price labels")},
        {QStringLiteral("35x25"), 35, 25, QStringLiteral("أكواد وقطع صغيرة"), QStringLiteral("Codes and small parts")},
        {QStringLiteral("38x25"), 38, 25, QStringLiteral("مقاس شائع للأجهزة والقطع"), QStringLiteral("Popular device and parts label")},
        {QStringLiteral("40x20"), 40, 20, QStringLiteral("باركود أفقي مختصر"), QStringLiteral("Compact horizontal barcode")},
        {QStringLiteral("40x30"), 40, 30, QStringLiteral("مقاس يومي شائع"), QStringLiteral("Common daily label size")},
        {QStringLiteral("40x40"), 40, 40, QStringLiteral("ملصق مربع صغير"), QStringLiteral("Small square label")},
        {QStringLiteral("40x57"), 57, 40, QStringLiteral("مقاس أفقي شائع 40×57"), QStringLiteral("Popular horizontal 40×57 label")},
        {QStringLiteral("50x25"), 50, 25, QStringLiteral("باركود واسم مختصر"), QStringLiteral("Barcode with short name")},
        {QStringLiteral("50x30"), 50, 30, QStringLiteral("منتجات وإكسسوارات"), QStringLiteral("Products and accessories")},
        {QStringLiteral("50x40"), 50, 40, QStringLiteral("ملصق متوسط بتفاصيل أكثر"), QStringLiteral("Medium label with more details")},
        {QStringLiteral("50x50"), 50, 50, QStringLiteral("ملصق مربع متوسط"), QStringLiteral("Medium square label")},
        {QStringLiteral("58x30"), 58, 30, QStringLiteral("طابعات حرارية 58 مم"), QStringLiteral("58 mm thermal printers")},
        {QStringLiteral("58x40"), 58, 40, QStringLiteral("ملصق حراري أوسع"), QStringLiteral("Wider thermal label")},
        {QStringLiteral("60x40"), 60, 40, QStringLiteral("مخزون ومواقع منتجات"), QStringLiteral("Inventory and product locations")},
        {QStringLiteral("80x30"), 80, 30, QStringLiteral("باركود عريض"), QStringLiteral("Wide barcode")},
        {QStringLiteral("70x40"), 70, 40, QStringLiteral("أسماء منتجات أطول"), QStringLiteral("Longer product names")},
        {QStringLiteral("70x50"), 70, 50, QStringLiteral("تفاصيل واضحة على الرف"), QStringLiteral("Clear shelf details")},
        {QStringLiteral("75x50"), 75, 50, QStringLiteral("مقاس شائع لطابعات الليبل"), QStringLiteral("Popular label-printer size")},
        {QStringLiteral("80x50"), 80, 50, QStringLiteral("طابعات 80 مم ومعلومات أكثر"), QStringLiteral("80 mm printers with more details")},
        {QStringLiteral("80x80"), 80, 80, QStringLiteral("ملصق مربع كبير"), QStringLiteral("Large square label")},
        {QStringLiteral("100x50"), 100, 50, QStringLiteral("ملصقات رفوف كبيرة"), QStringLiteral("Large shelf labels")},
        {QStringLiteral("100x75"), 100, 75, QStringLiteral("صناديق وعبوات"), QStringLiteral("Boxes and packages")},
        {QStringLiteral("100x100"), 100, 100, QStringLiteral("ملصق مربع كبير"), QStringLiteral("Large square label")},
        {QStringLiteral("100x150"), 100, 150, QStringLiteral("شحن وملصقات كبيرة"), QStringLiteral("Shipping and large labels")},
    };
}

} // namespace

const QList<PrinterLabelSizePreset>& printerLabelSizePresets()
{
    // Built on the first call and never changed afterwards, so the references handed out by the
    // look-ups stay valid while the program runs.
    static const QList<PrinterLabelSizePreset> presets = buildPresets();
    return presets;
}

const PrinterLabelSizePreset& printerLabelSizeById(const QString& id)
{
    // Compares the id as it stands: "50X30" or " 50x30" finds nothing here and gives "auto_38",
    // whereas normalizePrinterLabelSize accepts both.
    for (const PrinterLabelSizePreset& preset : printerLabelSizePresets())
        if (preset.id == id)
            return preset;
    return printerLabelSizePresets().front();
}

const PrinterLabelSizePreset& normalizePrinterLabelSize(const QString& text)
{
    // Brings typed forms to the id form: " 50×30 " and "50X30" both become "50x30".
    const QString key = text.trimmed().toLower().replace(QChar(0x00D7), QLatin1Char('x'));
    const QList<PrinterLabelSizePreset>& presets = printerLabelSizePresets();
    // Ids go before numbers, so "40x57" finds the preset of that name although its width is 57 and
    // its height 40.
    for (const PrinterLabelSizePreset& preset : presets)
        if (preset.id == key)
            return preset;
    // Only ASCII digits: a size typed with Arabic-Indic digits is not a stored form.
    static const QRegularExpression size(QStringLiteral("^([0-9]{2,3})x([0-9]{2,3})$"));
    // Second try, by measurements: "57x40" is no id, but width 57 and height 40 lead to the preset
    // "40x57". Leading zeros pass too, so "080x050" gives "80x50". With at most three digits a
    // side, toInt cannot overflow.
    const QRegularExpressionMatch match = size.match(key);
    if (match.hasMatch()) {
        const int width = match.captured(1).toInt();
        const int height = match.captured(2).toInt();
        for (const PrinterLabelSizePreset& preset : presets)
            if (preset.widthMm == width && preset.heightMm == height)
                return preset;
    }
    return presets.front();
}

QString printerPaperSizeLabelForWidth(int widthMm)
{
    // The default serves 58 and whatever else the snap might return, so there is a name for every
    // width.
    switch (normalizePrinterPaperWidthMm(widthMm)) {
    case 80: return QStringLiteral("80mm");
    case 148: return QStringLiteral("A5");
    case 210: return QStringLiteral("A4");
    default: return QStringLiteral("58mm");
    }
}

int printRasterWidthPx(int paperWidthMm)
{
    // A table rather than a formula, as the ratio is not constant: 544 px for 80 mm is 6.8 px per
    // mm, 360 px for 58 mm about 6.2.
    switch (normalizePrinterPaperWidthMm(paperWidthMm)) {
    case 80: return 544;
    case 148: return 1008;
    case 210: return 1428;
    default: return 360;
    }
}

int labelEscRasterWidthPx(const PrinterLabelSizePreset& label)
{
    // The 70 mm limit must stay equal to the one in labelEscPaperSizeMm, so that raster and paper
    // agree: "60x40" gives 304 px on 58 mm, "70x40" 544 px on 80 mm. The 304 px are narrower than
    // the 360 px printRasterWidthPx gives for 58 mm paper.
    return label.widthMm < 70 ? 304 : 544;
}

int labelEscPaperSizeMm(const PrinterLabelSizePreset& label)
{
    return label.widthMm < 70 ? 58 : 80;
}

bool isDocumentPaper(int paperWidthMm)
{
    // Tests the width as given, without snapping: 147 is not a document, 148 is.
    return paperWidthMm > 147;
}

PrintPageFormat pageFormatMm(double widthMm, double heightMm, double marginMm)
{
    // One margin serves all four sides. 20 mm become about 56.7 points, and a 210 mm width about
    // 595.3.
    const double m = marginMm * kPointsPerMm;
    return {widthMm * kPointsPerMm, heightMm * kPointsPerMm, m, m, m, m};
}

PrintPageFormat documentPageFormatForPaperWidthMm(double widthMm)
{
    // Anything below 210 gets A5, even a roll width such as 80; callers that want something else
    // for rolls must test for 148 first.
    return widthMm >= 210 ? pageFormatMm(210, 297, 20) : pageFormatMm(148, 210);
}

PrintPageFormat systemPrintPageFormatForPaperWidthMm(double widthMm)
{
    // The test for 148 has to come first, since documentPageFormatForPaperWidthMm would answer A5
    // for 80 where A4 is wanted here.
    return widthMm >= 148 ? documentPageFormatForPaperWidthMm(widthMm) : pageFormatMm(210, 297, 20);
}

PrintPageFormat pdfPreviewPageFormat(double widthMm, double heightMm)
{
    // Document widths ignore the given height; only narrower pages use it.
    if (widthMm >= 210)
        return pageFormatMm(210, 297, 20);
    if (widthMm >= 148)
        return pageFormatMm(148, 210);
    // A width that is zero, negative or not a number counts as 80 mm.
    const double w = (std::isnan(widthMm) || !(widthMm > 0)) ? 80 : widthMm;
    // Without a positive height the page is 2.2 times as long as wide: 80 mm gives 176 mm.
    return pageFormatMm(w, heightMm > 0 ? heightMm : w * 2.2);
}

QString printPreviewPaperLabel(double widthMm, double heightMm)
{
    const auto rounded = [](double v) { return QString::number(qint64(std::llround(v))); };
    // A known height marks a label, named by both sides: 100 by 150 gives "100×150mm". From 148 mm
    // the height is ignored, so 210 by 297 is still "A4".
    if (widthMm < 148 && heightMm > 0)
        return rounded(widthMm) + QChar(0x00D7) + rounded(heightMm) + QStringLiteral("mm");
    // The limits run from wide to narrow and the first one reached wins, so 100 mm without a
    // height reads "80mm". Only widths under 58 show their own rounded number.
    if (widthMm >= 210)
        return QStringLiteral("A4");
    if (widthMm >= 148)
        return QStringLiteral("A5");
    if (widthMm >= 80)
        return QStringLiteral("80mm");
    if (widthMm >= 58)
        return QStringLiteral("58mm");
    return rounded(widthMm) + QStringLiteral("mm");
}
