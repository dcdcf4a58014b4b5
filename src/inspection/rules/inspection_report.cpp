/*
 * Counts a section's items by grade and builds single items from raw phone values, choosing the
 * shown text and the grade together. The wording comes from the caller's tr function, so the
 * builders do not know the report's language. The two feature lookups work on the raw FEATURES
 * text and differ in strictness: one finds a name anywhere, the other needs a whole line.
 */
#include "inspection/rules/inspection_report.h"

#include <algorithm>

int InspectionSection::count(InspectionSeverity severity) const
{
    return int(std::count_if(items.begin(), items.end(),
                             [severity](const InspectionItem& item) { return item.severity == severity; }));
}

namespace InspectionItems {

QString displayValue(const QString& text, const InspectionTranslate& tr)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return tr(QStringLiteral("غير متاح"), QStringLiteral("Unavailable"));
    return trimmed;
}

// Only blank text counts as missing here; the word null is kept as a value and graded ok, unlike
// in displayValue.
InspectionItem infoItem(const QString& label, const QString& value, const QString& icon)
{
    const QString trimmed = value.trimmed();
    return {label, trimmed.isEmpty() ? QStringLiteral("-") : trimmed,
            trimmed.isEmpty() ? InspectionSeverity::Warning : InspectionSeverity::Ok, icon, QString()};
}

InspectionItem sensorItem(const InspectionTranslate& tr, const QString& icon, bool present, const QString& label,
                          bool essential)
{
    if (present)
        return {label, tr(QStringLiteral("موجود"), QStringLiteral("Available")), InspectionSeverity::Ok, icon, QString()};
    return {label, tr(QStringLiteral("غير موجود"), QStringLiteral("Not found")),
            essential ? InspectionSeverity::Issue : InspectionSeverity::Warning, icon, QString()};
}

// The flag for absence works the other way round from sensorItem's: leaving absenceIsWarning false
// grades a missing feature as an issue. A value that is not blank is shown untrimmed.
InspectionItem featureItem(const InspectionTranslate& tr, const QString& value, const QString& icon,
                           bool absenceIsWarning, bool present, const QString& label, bool warningWhen)
{
    if (present) {
        const QString shown = value.trimmed().isEmpty() ? tr(QStringLiteral("مدعوم"), QStringLiteral("Supported")) : value;
        return {label, shown, warningWhen ? InspectionSeverity::Warning : InspectionSeverity::Ok, icon, QString()};
    }
    return {label, tr(QStringLiteral("غير موجود"), QStringLiteral("Not found")),
            absenceIsWarning ? InspectionSeverity::Warning : InspectionSeverity::Issue, icon, QString()};
}

// "android.hardware.camera" is also found when the block lists only
// "android.hardware.camera.front"; use listsFeatureExactly where that matters.
bool hasFeature(QStringView featuresBlock, QStringView feature)
{
    return featuresBlock.contains(feature, Qt::CaseInsensitive);
}

bool listsFeatureExactly(QStringView featuresBlock, QStringView feature)
{
    for (QStringView line : featuresBlock.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"feature:", Qt::CaseInsensitive))
            line = line.mid(8).trimmed();
        // A feature line may carry a version ("android.hardware.camera=1" on some phones).
        const qsizetype equals = line.indexOf(u'=');
        // "feature:android.hardware.camera=1" loses its 8-character prefix and then "=1", leaving
        // the bare name to compare.
        if (equals >= 0)
            line = line.left(equals);
        if (line.compare(feature, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace InspectionItems
