#pragma once

#include "printing/report_text.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <array>
#include <optional>
#include <vector>

class WorkshopController;

// Any plain-text report drawn as one raster image at the print head's or the page's width: a
// header band with the workshop and a badge with the title and print time, one card per
// section (label and value rows, the sales-item table of a sales receipt, the table of a
// shortage report), and a footer. On A5 and A4 paper the image is later cut into pages, so
// cards are kept off the cuts and the footer sits at the bottom of the last page.

struct ReportSalesItem
{
    QString sequence;
    QString item;
    QString quantity;
    QString price;
};
// At least four non-empty cells between "|": the first, the middle ones joined, the last two.
std::optional<ReportSalesItem> parseSalesItemLine(const QString& line);
// A line with "|" and at least four cells, empty cells kept, padded or cut to five.
std::optional<std::array<QString, 5>> parseInventoryShortageTableLine(const QString& line);

struct ReportImageSection
{
    enum class Kind { Rows, SalesItems, Shortage };
    QString heading;
    QStringList lines;
    Kind kind = Kind::Rows;
};

// How the image reads a report text, in the workshop's current language.
class ReportImageRules
{
public:
    explicit ReportImageRules(const WorkshopController& workshop);

    static QString stripBracketTitle(const QString& line);
    // The line (already through stripBracketTitle) is a known title, alone or followed by a
    // blank and more words.
    bool isReportTitle(const QString& stripped) const;
    bool isWorkshopMeta(const QString& line) const;
    bool isFooterLine(const QString& line) const;
    bool isPrintMetaLine(const QString& line) const;
    bool isFinancialSummaryLine(const QString& line) const;
    // A label and value row whose money total is drawn emphasised.
    bool isAccentRow(const QString& line) const;
    static bool isLabelValueRow(const QString& line);

    QString reportTitle(const std::vector<QStringList>& groups) const;
    // The cards in drawing order, with their headings and the renderer each goes to.
    std::vector<ReportImageSection> sections(const std::vector<QStringList>& groups, const QString& title) const;

    const ReportWorkshopIdentity& identity() const { return m_identity; }
    QString tr(const char* ar, const char* en) const;

private:
    const WorkshopController& m_workshop;
    ReportWorkshopIdentity m_identity;
    QStringList m_titles;
    QStringList m_shortageTitles;
};

// The page bands of an image cut into document pages; a page height of 0 means one roll.
struct ReportPageModel
{
    double pageHeight = 0;
    double margin = 0;
    double scale = 1;

    bool paged() const { return pageHeight > 0; }
    double pageStart(double y) const;
    double pageTop(double y) const { return pageStart(y) + margin; }
    double pageBottom(double y) const { return pageStart(y) + pageHeight - margin; }
    // Where a card of `height` about to be drawn at `y` starts: the next page's top when it
    // would end too near this page's bottom and fits an empty page; else `y`.
    double placeCard(double y, double height) const;
};

struct ReportImageOptions
{
    int rasterWidthPx = 360;
    int paperWidthMm = 58;       // pages are cut from 148 mm
    std::optional<QImage> logo;
};

// Where the header's title badge and the footer's blocks went on the image, in pixels: the
// badge, its glyph and the ink boxes of its title, "Printed" and print-time lines; the
// footer's pill and the product line in it; the thank-you bar and its text.
struct ReportImageBlocks
{
    QRectF badge;
    QRectF badgeGlyph;
    std::vector<QRectF> badgeTexts;
    QRectF footerPill;
    QRectF footerLine;
    QRectF thanksBar;
    QRectF thanksText;
};

struct ReportImage
{
    QImage image;                 // null when nothing could be drawn
    ReportImageBlocks blocks;
    int sectionsLeftOut = 0;      // cards that did not fit under the height limit
    int heightCapPx = 0;
    double pageHeightPx = 0;
};

ReportImage drawReportImage(const WorkshopController& workshop, const QString& text, const ReportImageOptions& options);
// The page height the image is cut at on document paper, else 0.
double reportImagePageHeightPx(int rasterWidthPx, int paperWidthMm);
int reportImageHeightCapPx(const QString& text);
