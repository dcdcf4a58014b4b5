/*
 * Turns amounts into colours, widths into columns, values into bar sizes, and numbers and dates
 * into short texts. The functions keep no state, so each result depends on its arguments alone.
 * For the daily chart they form a chain: the series gives the scale, the screen height gives the
 * geometry, and barHeight combines both.
 */
#include "reports/rules/report_layout.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace {
// Shared by the three tones, so a remainder such as 0.0004 reads as zero in all of them.
constexpr double kToneTolerance = 0.001;
} // namespace

QRgb profitTone(double amount)
{
    if (amount > kToneTolerance)
        return ReportTone::kDarkGreen;
    if (amount < -kToneTolerance)
        return ReportTone::kRed;
    return ReportTone::kGrey;
}

QRgb owedTone(double amount, QRgb owed)
{
    return amount > kToneTolerance ? owed : ReportTone::kGreen;
}

QRgb costTone(double amount)
{
    return amount > kToneTolerance ? ReportTone::kRed : ReportTone::kGreen;
}

// The alpha bits are filled in for the comparison only, so the grey matches whatever its alpha;
// another accent keeps its own.
QRgb sectionAccent(QRgb accent)
{
    return (accent | 0xFF000000) == ReportTone::kNeutralAccent ? ReportTone::kGreen : accent;
}

QString badgeText(int count)
{
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// At width 500 with a minimum of 110 and spacing 10, the first guess is 4 columns, but a tile
// would be (500 - 30) / 4 = 117.5, under 124; 3 columns give 160.
MetricGridLayout metricGridLayout(double width, double minTileWidth, double spacing)
{
    MetricGridLayout layout;
    width = std::max(0.0, width);
    // This guess ignores the spacing, which the loop below takes into account. A minimum of 0 or
    // less gives one column instead of a division by zero.
    const int byWidth = minTileWidth > 0 ? int(std::floor(width / minTileWidth)) : 1;
    int columns = std::clamp(byWidth, 1, 4);
    const auto tile = [&](int n) { return (width - (n - 1) * spacing) / n; };
    while (columns >= 2 && tile(columns) < 124.0)
        --columns;
    layout.columns = columns;
    layout.tileWidth = std::clamp(tile(columns), 0.0, width);
    return layout;
}

bool adaptiveColumnsSideBySide(double width, int childCount)
{
    return width >= kAdaptiveColumnsMinWidth && childCount >= 2;
}

// Width 1000 gives 3 cards of (1000 - 20) / 3, about 326.7; width 320 scrolls with cards of 243.2,
// and columns stays 0.
TabStripLayout tabStripLayout(double width)
{
    TabStripLayout layout;
    width = std::max(0.0, width);
    if (width >= 620.0) {
        layout.columns = width >= 980.0 ? 3 : 2;
        layout.cardWidth = std::clamp((width - (layout.columns - 1) * 10.0) / layout.columns, 0.0, width);
        return layout;
    }
    layout.scrolls = true;
    layout.stripHeight = 122.0;
    layout.cardWidth = std::clamp(width * 0.76, 226.0, 270.0);
    return layout;
}

// A screen height of 800 gives a chart of 224, with 134.4 for the tallest bar and 15.68 for the
// shortest.
BarChartGeometry barChartGeometry(double screenHeight)
{
    BarChartGeometry g;
    g.chartHeight = std::clamp(screenHeight * 0.28, 180.0, 240.0);
    g.tallestBar = std::clamp(g.chartHeight * 0.6, 96.0, 140.0);
    g.shortestBar = std::clamp(g.chartHeight * 0.07, 12.0, 18.0);
    return g;
}

double chartScale(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, v);
    return largest == 0.0 ? 1.0 : largest;
}

// The shortest bar is a base under every value, so the full height is both added. In a chart of
// 224, half the scale gives 15.68 + 67.2 = 82.88; a loss stays at the base.
double barHeight(double value, double scale, const BarChartGeometry& geometry)
{
    const double ratio = scale > 0 ? std::clamp(value / scale, 0.0, 1.0) : 0.0;
    return geometry.shortestBar + ratio * geometry.tallestBar;
}

double monthBarFill(double amount, double largest)
{
    // The 0.06 floor keeps a tiny month visibly above the 0.04 stub of an empty one.
    if (amount > 0 && largest > 0)
        return std::clamp(amount / largest, 0.06, 1.0);
    return 0.04;
}

double progressFill(double ratio)
{
    // Written as a negation so that NaN takes this branch too.
    if (!(ratio > 0))
        return 0.03;
    return std::min(ratio, 1.0);
}

double paidShare(double paid, double principal)
{
    if (principal <= 0)
        return 1.0;
    return std::clamp(paid / principal, 0.0, 1.0);
}

QString compactNumber(double amount, const QString& locale)
{
    // ICU calls do nothing once the status holds a failure, so one check after the whole chain is
    // enough.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc(locale.toLatin1().constData());
    const icu::number::LocalizedNumberFormatter formatter =
        icu::number::NumberFormatter::withLocale(loc).notation(icu::number::Notation::compactShort());
    const icu::UnicodeString text = formatter.formatDouble(std::isfinite(amount) ? amount : 0.0, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(amount, 'f', 0);
    // Both libraries store UTF-16, hence the cast. The length is passed because the buffer need
    // not end in a null, and QString copies the text before it goes out of scope.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString shortDayName(const QDate& date, const QString& numberDateLanguage)
{
    static const char* const kArabic[7] = {"الإثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت", "الأحد"};
    static const char* const kEnglish[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt counts Monday as 1 and Sunday as 7, but gives 0 for an invalid date; the clamp keeps the
    // index inside the tables, so such a date reads as Monday.
    const int day = std::clamp(date.dayOfWeek(), 1, 7) - 1;
    return numberDateLanguage == u"ar" ? QString::fromUtf8(kArabic[day]) : QString::fromLatin1(kEnglish[day]);
}
