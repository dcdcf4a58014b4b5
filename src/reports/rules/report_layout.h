#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtGui/QRgb>

#include <vector>

// The rules by which the reports page colours, sizes and words its figures; pure functions
// so the page and its tests share one reading of them.

namespace ReportTone {
inline constexpr QRgb kGreen = 0xFF10B981;      // nothing owed or nothing wrong
inline constexpr QRgb kDarkGreen = 0xFF047857;  // a profit
inline constexpr QRgb kGrey = 0xFF64748B;       // neither profit nor loss
inline constexpr QRgb kRed = 0xFFEF4444;        // a loss, an overdue or due item, a cost
inline constexpr QRgb kOrange = 0xFFF97316;     // money still owed, low stock
inline constexpr QRgb kTeal = 0xFF0F766E;       // installments, external debts, neutral counts
inline constexpr QRgb kBlue = 0xFF2563EB;       // repair and stock figures
// A section drawn in the neutral grey accent takes the green one instead.
inline constexpr QRgb kNeutralAccent = 0xFF8B92A5;
} // namespace ReportTone

// Above 0.001 dark green, below -0.001 red, grey in between.
QRgb profitTone(double amount);
// Above 0.001 the given tone (orange unless told), else green.
QRgb owedTone(double amount, QRgb owed = ReportTone::kOrange);
// Green at 0.001 or less, else red: costs.
QRgb costTone(double amount);
QRgb sectionAccent(QRgb accent);

// The text of a tab's badge: empty at 0 or below (no badge), "99+" from 100 on.
QString badgeText(int count);

// Tiles of a metric grid: columns from the width over the minimum tile width (1 to 4), one
// fewer while a tile would be narrower than 124; every tile that wide, `spacing` apart.
struct MetricGridLayout
{
    int columns = 1;
    double tileWidth = 0.0;
};
MetricGridLayout metricGridLayout(double width, double minTileWidth, double spacing = 10.0);

// Panels stand side by side from 880 px when there are two or more; else they stack.
bool adaptiveColumnsSideBySide(double width, int childCount);
inline constexpr double kAdaptiveColumnsMinWidth = 880.0;

// The strip of tab cards: from 620 px they wrap, 3 to a row from 980 px, else 2; below 620 px
// they scroll sideways in a 122 px strip, each 76 % of the width held to 226..270 px.
struct TabStripLayout
{
    bool scrolls = false;
    int columns = 0;
    double cardWidth = 0.0;
    double stripHeight = 0.0;  // only when it scrolls
};
TabStripLayout tabStripLayout(double width);

// The daily bar chart: its height from the screen height and its bar heights from the values.
struct BarChartGeometry
{
    double chartHeight = 0.0;
    double tallestBar = 0.0;
    double shortestBar = 0.0;
};
BarChartGeometry barChartGeometry(double screenHeight);
// The largest value of a series, never below 0; 1 when it is 0.
double chartScale(const std::vector<double>& values);
double barHeight(double value, double scale, const BarChartGeometry& geometry);

// A month bar's fill: the amount over the largest month held to 0.06..1 when both are above 0,
// else a 0.04 stub.
double monthBarFill(double amount, double largest);
// A progress row's fill: the ratio held to 0..1, a 0.03 sliver at 0 or below.
double progressFill(double ratio);
// An installment plan's paid share of its principal, 0..1; full when the principal is 0 or less.
double paidShare(double paid, double principal);

// The amount in the short compact form the locale's CLDR data give ("1.2K", "١٫٢ ألف").
QString compactNumber(double amount, const QString& locale);
// Arabic weekday names for "ar", English short names otherwise.
QString shortDayName(const QDate& date, const QString& numberDateLanguage);
