#pragma once

#include <QtCore/QString>

// Badge texts of counters on buttons and quick actions.
namespace Badges {

// Empty for 0 (and below: a count never shows negative), the count up to 99, then "99+".
QString countBadge(qint64 count);
// Empty for 0 and below, else the count however large.
QString uncappedCountBadge(qint64 count);
// A badge counts when its trimmed text starts with a decimal digit ("99+" does, "Live" not).
bool isNumericBadge(const QString& badge);

} // namespace Badges
