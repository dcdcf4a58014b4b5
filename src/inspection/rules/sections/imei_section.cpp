/*
 * Turns one call to the IMEI check into the four rows of a report section: verdict, numbers, TAC
 * and number format. The check supplies the numbers, their sources, a verdict and a severity, and
 * the first three rows reuse that severity. The format row is graded on its own, by testing the
 * check digit of each number again. When no number was found, the last three rows show the
 * unavailable text as a warning, while the verdict row still shows what the check concluded.
 */
#include "inspection/rules/sections/imei_section.h"

#include "inspection/rules/imei_check.h"

using namespace Qt::Literals::StringLiterals;

namespace ImeiSection {

InspectionSection imeiSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const ImeiCheckResult check = ImeiChecks::checkImeis(input.block(u"IMEI"), input.properties);
    // Guards the rows below: first() on an empty list is not allowed, so the TAC row may only take
    // it when this is true.
    const bool found = !check.imeis.isEmpty();
    const QString unavailable = InspectionItems::displayValue(QString(), tr);

    InspectionSection section;
    section.position = InspectionSectionPosition::Imei;
    section.title = tr(u"فحص IMEI"_s, u"IMEI check"_s);
    section.icon = u"circle-number"_s;
    section.color = 0xFF0EA5E9;

    const QString verdict = tr(check.verdictAr, check.verdictEn);
    // The report carries its language only in its translator: a verdict that reads as the
    // English text is an English report; Arabic and Sorani both show the Arabic reasons.
    const bool arabicSide = verdict != check.verdictEn;
    // Every severity other than Ok and Issue gets the alert icon, so a new severity value would
    // land there too.
    const QString resultIcon = check.severity == InspectionSeverity::Ok      ? u"shield-check"_s
                               : check.severity == InspectionSeverity::Issue ? u"shield-x"_s
                                                                             : u"shield-alert"_s;
    section.items.push_back({tr(u"نتيجة الفحص"_s, u"Check result"_s), verdict, check.severity,
                             resultIcon, check.reasonsLabel(arabicSide)});

    const QString imeiNote = !check.sources.trimmed().isEmpty()
        ? check.sources
        : tr(u"Android قد يمنع قراءة IMEI عبر ADB في بعض الإصدارات."_s,
             u"Android may block reading IMEI over ADB on some versions."_s);
    section.items.push_back({u"IMEI"_s, found ? check.imeis.join(u'\n') : unavailable,
                             found ? check.severity : InspectionSeverity::Warning, u"hash"_s, imeiNote});

    section.items.push_back(
        {u"TAC"_s, found ? check.imeis.first().left(8) : unavailable,
         found ? check.severity : InspectionSeverity::Warning, u"barcode"_s,
         tr(u"TAC هو أول 8 أرقام من IMEI. بدون قاعدة GSMA رسمية لا يمكن تأكيد الموديل بنسبة 100%."_s,
            u"TAC is the first 8 IMEI digits. Without an official GSMA database, model matching cannot be confirmed with 100% certainty."_s)});

    QStringList formats;
    // Stays true when there are no numbers at all, which is why the severity below asks for found
    // before it looks at this flag. With two numbers of which one fails, both are listed with
    // their own result and the row as a whole is an Issue.
    bool allValid = true;
    for (const QString& imei : check.imeis) {
        const bool valid = ImeiChecks::imeiLuhnValid(imei);
        allValid = allValid && valid;
        formats.append(imei + (valid ? tr(u" صحيح"_s, u" valid"_s) : tr(u" غير صحيح"_s, u" invalid"_s)));
    }
    section.items.push_back({tr(u"صيغة الرقم"_s, u"Number format"_s),
                             found ? formats.join(u'\n') : unavailable,
                             !found ? InspectionSeverity::Warning
                             : allValid ? InspectionSeverity::Ok
                                        : InspectionSeverity::Issue,
                             u"badge-check"_s, QString()});
    return section;
}

} // namespace ImeiSection
