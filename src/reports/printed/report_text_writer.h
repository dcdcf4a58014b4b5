#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class WorkshopController;

// A typed value on one report line: every run of line breaks becomes one space, so a note
// typed on several lines can never be read as a rule, a heading or a print-time line. The
// value is not cut and keeps its other blanks.
QString reportSingleLine(const QString& value);

// One cell of a report table: "|" becomes "/", line breaks and runs of blanks one space,
// trimmed; "-" when nothing is left; longer than `maxCharacters` code points, its first
// `maxCharacters` - 1 followed by "…".
QString compactReportCell(const QString& text, int maxCharacters = 24);

// Writes the plain-text report form the renderers read: the workshop block, rules, the title,
// the print time, section and item headings, fields, numbered fields, table rows and the
// footer, joined by "\n" with no line feed after the last. Labels are given translated; every
// value passes through `reportSingleLine`. Money, counts and dates are written here so that
// every report writes them alike.
class ReportTextWriter
{
public:
    explicit ReportTextWriter(const WorkshopController& workshop);

    const WorkshopController& workshop() const { return m_workshop; }
    QString tr(const char* ar, const char* en) const;

    // The workshop name ("Korvanta" when blank), "Workshop phone: …" and the address when
    // set, then a rule.
    void workshopHeader();
    void rule();
    void line(const QString& text);
    // "Printed at: yyyy/MM/dd HH:mm", the time of building.
    void printedAt();
    void section(const QString& heading);
    void item(const QString& kind, const QString& name);
    void field(const QString& label, const QString& value);
    void numberedField(const QString& label, int number, const QString& value);
    void tableRow(const QStringList& cells);
    // The Arabic product line every report ends with, the same in every language.
    void footer();
    // The stock shortage sheets end with the vendor's product line instead.
    void shortageFooter();

    QString text() const;
    const QStringList& lines() const { return m_lines; }

    // Values.
    QString money(double amount) const;
    QString moneyOfCents(qint64 cents) const;
    static QString count(qint64 value);
    // "yyyy/MM/dd HH:mm" now and "yyyy/MM/dd" of a calendar day, in the number-and-date locale.
    QString nowText() const;
    QString dayText(const QDate& day) const;
    // A stored time: its day when above 0, else "Not set".
    QString date(qint64 ms) const;

    // The fillers of values that may be missing.
    QString textOrNone(const QString& text) const;
    QString dateOrNone(std::optional<qint64> ms) const;
    QString phoneOrNone(const QString& phone) const;
    QString yesNo(bool value) const;
    QString none() const;

private:
    const WorkshopController& m_workshop;
    QStringList m_lines;
};
