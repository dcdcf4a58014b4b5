/*
 * Takes report text apart for layout: it splits it into blocks and counts, classifies and
 * abbreviates pieces of it. It also gathers the workshop's name, phone and address from the
 * settings.
 */
#include "printing/report_text.h"

#include "core/workshop_controller.h"

#include <QtCore/QRegularExpression>

ReportWorkshopIdentity reportWorkshopIdentity(const WorkshopController& workshop)
{
    ReportWorkshopIdentity identity;
    identity.name = workshop.settings().identity().workshopName().trimmed();
    // A name of only spaces is empty after trimming and gets the fallback too.
    if (identity.name.isEmpty())
        identity.name = QStringLiteral("Korvanta");
    identity.phone = workshop.regional()->normalizePhoneNumber(workshop.settings().identity().workshopPhone());
    identity.address = workshop.settings().identity().workshopAddress().trimmed();
    return identity;
}

namespace {

QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

} // namespace

// Separators end a block and are not kept, and blank lines vanish. Lines A, blank, B, separator,
// separator, C give two blocks, [A, B] and [C]. Without trimLines, leading indentation survives.
std::vector<QStringList> splitReportBlocks(const QString& text, bool trimLines)
{
    std::vector<QStringList> blocks;
    QStringList current;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed == kReportSeparator) {
            if (!current.isEmpty())
                blocks.push_back(std::move(current));
            current = {};
            continue;
        }
        current << (trimLines ? trimmed : withoutTrailingBlanks(raw));
    }
    if (!current.isEmpty())
        blocks.push_back(std::move(current));
    return blocks;
}

// Separator lines count here, unlike in splitReportBlocks.
int reportLineCount(const QString& text)
{
    int count = 0;
    for (const QString& raw : text.split(QLatin1Char('\n')))
        count += raw.trimmed().isEmpty() ? 0 : 1;
    return count;
}

bool isReportProductFooter(const QString& trimmedLine)
{
    return trimmedLine == kReportProductFooterEn || trimmedLine == kReportProductFooterAr;
}

// A colon at index 0 has no label before it and gives -1; "Total: 5" gives 5.
qsizetype reportLabelColon(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon >= 1 ? colon : -1;
}

QString reportFirstLetters(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        const QString& word = words.at(i);
        // A character outside the basic plane takes two UTF-16 units, so both are kept. "Ali
        // Hassan Omar" gives "AH".
        letters += word.at(0).isHighSurrogate() && word.size() > 1 ? word.left(2) : word.left(1);
    }
    return letters;
}
