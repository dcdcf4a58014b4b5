/*
 * Turns counts into badge texts, blank for zero or less, and tells numeric badges from words.
 */
#include "modularity/badges.h"

namespace Badges {

QString countBadge(qint64 count)
{
    if (count <= 0)
        return {};
    if (count >= 100)
        return QStringLiteral("99+");
    return QString::number(count);
}

QString uncappedCountBadge(qint64 count)
{
    if (count <= 0)
        return {};
    return QString::number(count);
}

bool isNumericBadge(const QString& badge)
{
    const QString text = badge.trimmed();
    // The empty check comes first because at(0) needs a character.
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

} // namespace Badges
