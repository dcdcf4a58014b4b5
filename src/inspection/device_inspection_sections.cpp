/*
 * Gives QML the page's last report as plain lists and strings. Nothing is cached: each getter
 * reads the report through m_page when called, so grade labels and text direction follow the
 * page's present language, while titles, labels and values stay as the report holds them. Before
 * the first report the getters answer with false or an empty value. The layout steps hold no state
 * and pass the width on to InspectionViewRules.
 */
#include "inspection/device_inspection_sections.h"

#include "inspection/device_inspection_state.h"
#include "inspection/rules/inspection_view_rules.h"
#include "platform/child_process.h"

#include <QtGui/QColor>

QString inspectionColorName(QRgb rgb)
{
    // HexRgb leaves the alpha out, so 0x8010B981 becomes "#10b981".
    return QColor::fromRgba(rgb).name(QColor::HexRgb);
}

DeviceInspectionFindings::DeviceInspectionFindings(const DeviceInspectionState& page) : m_page(page)
{
}

bool DeviceInspectionFindings::hasReport() const
{
    return m_page.m_report.has_value();
}

bool DeviceInspectionFindings::cut() const
{
    // The optional is tested before it is read, so a page without a report counts as not cut.
    return m_page.m_report && m_page.m_report->outputCut;
}

QVariantList DeviceInspectionFindings::sections() const
{
    QVariantList list;
    if (!m_page.m_report)
        return list;
    const InspectionTranslate tr = m_page.translator();
    const bool rtl = m_page.isRightToLeft();
    for (const InspectionSection& section : m_page.m_report->sections) {
        QVariantList items;
        for (const InspectionItem& item : section.items) {
            // The raw value travels beside shownValue because the latter may be altered for
            // right-to-left display; looksLtr and canCopyImei are judged on the raw text.
            items.append(QVariantMap{
                {QStringLiteral("label"), item.label},
                {QStringLiteral("value"), item.value},
                {QStringLiteral("shownValue"), InspectionViewRules::displayedValue(item.value, rtl)},
                {QStringLiteral("severity"), int(item.severity)},
                {QStringLiteral("severityLabel"), InspectionViewRules::severityLabel(item.severity, tr)},
                {QStringLiteral("severityColor"), inspectionColorName(InspectionViewRules::severityColor(item.severity))},
                {QStringLiteral("icon"), item.icon},
                {QStringLiteral("note"), item.note.trimmed()},
                {QStringLiteral("looksLtr"), InspectionViewRules::looksLtr(item.value)},
                {QStringLiteral("canCopyImei"), InspectionViewRules::canCopyImei(item.label, item.value)},
            });
        }
        // The summary shows the worst grade present and how many items have it.
        InspectionSeverity worst = InspectionSeverity::Ok;
        // Issues outrank warnings whatever their numbers: two warnings and one issue give the
        // Issue colour with a count of 1. A section with neither, even one without items, stays
        // Ok.
        if (section.issueCount() > 0)
            worst = InspectionSeverity::Issue;
        else if (section.warningCount() > 0)
            worst = InspectionSeverity::Warning;
        list.append(QVariantMap{
            {QStringLiteral("title"), section.title},
            {QStringLiteral("noData"), section.noData},
            {QStringLiteral("icon"), section.icon},
            {QStringLiteral("color"), inspectionColorName(section.color)},
            {QStringLiteral("summaryCount"), section.count(worst)},
            {QStringLiteral("summaryColor"), inspectionColorName(InspectionViewRules::severityColor(worst))},
            {QStringLiteral("okCount"), section.okCount()},
            {QStringLiteral("warningCount"), section.warningCount()},
            {QStringLiteral("issueCount"), section.issueCount()},
            {QStringLiteral("items"), items},
        });
    }
    return list;
}

// The notice names the cap the page's runner keeps of an output.
static_assert(QtChildProcessRunner::kDefaultStreamCap == qsizetype(32) * 1024 * 1024);

QString DeviceInspectionFindings::cutNotice() const
{
    // The 32 in both texts is typed by hand; the static_assert above stops the build when the
    // runner's default cap no longer matches it.
    if (!cut())
        return {};
    return m_page.translate(QStringLiteral("تجاوزت مخرجات الهاتف 32 ميغابايت فقُطعت عندها: الأقسام التي لم تصل بياناتها كاملة تظهر «لا توجد بيانات»."),
                     QStringLiteral("The phone's output passed 32 MiB and was cut there: sections whose data did not all "
                                    "arrive show \u201cNo data\u201d."));
}

bool InspectionLayoutSteps::headerSideBySide(qreal innerWidth) const
{
    return InspectionViewRules::headerSideBySide(innerWidth);
}

int InspectionLayoutSteps::dashboardColumns(qreal width) const
{
    return InspectionViewRules::dashboardColumns(width);
}

qreal InspectionLayoutSteps::dashboardCardWidth(qreal width) const
{
    return InspectionViewRules::dashboardCardWidth(width);
}
