#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class WorkshopController;

// What the report renderers share of the plain-text report form: lines joined by "\n",
// blocks separated by a line of sixteen hyphens, the workshop's identity repeated at the top
// and the product line at the end. Each renderer reads the rest by its own rules.

inline const QString kReportSeparator = QStringLiteral("----------------");
inline const QString kReportProductFooterEn = QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez");
inline const QString kReportProductFooterAr = QStringLiteral("نظام كورفانتا rez | إدارة مراكز الصيانة");

struct ReportWorkshopIdentity
{
    QString name;     // the trimmed workshop name, "Korvanta" when blank
    QString phone;    // in receipt form; may be empty
    QString address;  // trimmed; may be empty
};
ReportWorkshopIdentity reportWorkshopIdentity(const WorkshopController& workshop);

// The text cut at the separator lines into blocks of non-blank lines; separators at either
// end or several in a row make no empty block. `trimLines` trims every line, else only
// trailing blanks go.
std::vector<QStringList> splitReportBlocks(const QString& text, bool trimLines);
int reportLineCount(const QString& text);

bool isReportProductFooter(const QString& trimmedLine);
// The first colon of the line when it stands at position 1 or later, else -1.
qsizetype reportLabelColon(const QString& line);
// The first letter of each of the first two words, joined.
QString reportFirstLetters(const QString& name);
