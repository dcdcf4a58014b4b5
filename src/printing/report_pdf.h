#pragma once

#include "printing/report_text.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <optional>
#include <vector>

class WorkshopController;

// Any plain-text report as a PDF document on A5 or A4 paper: pages that run right to left,
// the header band (contacts, logo or initials and name, the title badge with the print time)
// and the footer on every page, and between them one card per section of the text, either
// label and value pairs followed by plain strips or one five-column table. A card that fits
// a page is never split: it moves whole to the next page when the room left is short. A card
// taller than a page (a customer's ticket with its fifty lines) continues on the next pages
// between its lines, each page's piece framed as a card under the same title bar (and a
// table's row of column names). Only a single line taller than a page fails the document,
// and the caller prints the image.

struct ReportPdfSection
{
    QString heading;
    QStringList lines;
};

// How the document reads a report text, in the workshop's current language.
class ReportPdfRules
{
public:
    explicit ReportPdfRules(const WorkshopController& workshop);

    static QString stripBracketTitle(const QString& line);
    // The line split at every "|", each cell trimmed.
    static QStringList splitTableRow(const QString& line);
    bool isReportTitle(const QString& line) const;
    bool isMetaLine(const QString& line) const;
    QString documentTitle(const std::vector<QStringList>& blocks, const QString& titleOverride) const;
    // The cards in order; the one "No data to print" card when the text leaves none.
    std::vector<ReportPdfSection> sections(const std::vector<QStringList>& blocks) const;

    const ReportWorkshopIdentity& identity() const { return m_identity; }
    QString tr(const char* ar, const char* en) const;

private:
    const WorkshopController& m_workshop;
    ReportWorkshopIdentity m_identity;
    QStringList m_titles;
};

// A card of one section: its pairs (label, value) and plain strips, or a table.
struct ReportPdfCard
{
    QString heading;
    std::vector<std::pair<QString, QString>> pairs;
    QStringList strips;
    std::vector<QStringList> table;  // header row first; empty for the pairs layout
};
ReportPdfCard reportPdfCard(const ReportPdfSection& section);

struct ReportPdfOptions
{
    int paperWidthMm = 210;          // below 180 mm: A5 with the compact sizes
    QString titleOverride;
    std::optional<QImage> logo;
};

// Throws std::runtime_error when the fonts cannot be read and PdfBlockTooTall when one line of
// a card does not fit on an empty page under the card's title.
QByteArray buildNativeReportPdf(const WorkshopController& workshop, const QString& text, const ReportPdfOptions& options);

// The same with the workshop's logo read from its file first, off the window's thread.
QCoro::Task<QByteArray> buildNativeReportPdfAsync(const WorkshopController& workshop, QString text, int paperWidthMm,
                                                  QString titleOverride = QString());
