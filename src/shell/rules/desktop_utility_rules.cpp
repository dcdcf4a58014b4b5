#include "shell/rules/desktop_utility_rules.h"

#include <algorithm>

LowStockRowFigures lowStockRowFigures(int quantity, int minQuantity)
{
    LowStockRowFigures figures;
    // A part with no minimum only reaches the list when it has run out: show a full bar so
    // it reads as "the minimum is met", the red colour says it is empty.
    figures.fillRatio = minQuantity > 0 ? std::clamp(double(quantity) / minQuantity, 0.0, 1.0) : 1.0;
    figures.shortage = std::max(0, minQuantity - quantity);
    figures.isEmpty = quantity <= 0;
    return figures;
}

bool paneHeaderActionsBeside(double headerInnerWidth)
{
    return headerInnerWidth >= kPaneActionsBesideMinWidth;
}

QString roadmapTagline(const QString& arabic, const QString& english, bool isArabicLanguage)
{
    const QString& first = isArabicLanguage ? arabic : english;
    const QString& second = isArabicLanguage ? english : arabic;
    return (first.trimmed().isEmpty() ? second : first).trimmed();
}

namespace {

QVariant inLanguage(const QVariantMap& map, const QString& key, bool isArabicLanguage)
{
    const QVariant first = map.value(key + (isArabicLanguage ? QStringLiteral("Ar") : QStringLiteral("En")));
    const QVariant second = map.value(key + (isArabicLanguage ? QStringLiteral("En") : QStringLiteral("Ar")));
    const bool firstBlank = first.metaType().id() == QMetaType::QString ? first.toString().isEmpty()
                                                                        : first.toStringList().isEmpty();
    return firstBlank ? second : first;
}

} // namespace

RoadmapText roadmapText(const QVariantMap& content, bool isArabicLanguage)
{
    RoadmapText text;
    text.tagline = roadmapTagline(content.value(QStringLiteral("taglineAr")).toString(),
                                  content.value(QStringLiteral("taglineEn")).toString(), isArabicLanguage);
    text.latest = inLanguage(content, QStringLiteral("latestFeatures"), isArabicLanguage).toStringList();
    for (const QVariant& group : content.value(QStringLiteral("activeGroups")).toList()) {
        const QVariantMap map = group.toMap();
        text.groups.append({inLanguage(map, QStringLiteral("title"), isArabicLanguage).toString(),
                            inLanguage(map, QStringLiteral("items"), isArabicLanguage).toStringList()});
    }
    return text;
}

QString joinedDisplayLine(const QStringList& parts, bool rightToLeft)
{
    static const QChar kFirstStrongIsolate(0x2068);
    static const QChar kPopIsolate(0x2069);
    QStringList isolated;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            isolated << kFirstStrongIsolate + trimmed + kPopIsolate;
    }
    const QChar directionMark(rightToLeft ? 0x200F : 0x200E);
    return directionMark + isolated.join(QStringLiteral(" • "));
}
