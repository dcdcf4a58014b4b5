#pragma once

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QString>

// The top header's band: the title block and the end block share one row from this width.
constexpr double kHeaderOneRowMinWidth = 980;

bool headerUsesOneRow(double bandWidth);

// Today's date as the header shows it: "yyyy/MM/dd" under the Arabic number-and-date style,
// else "MMM d, yyyy", in the given (number-and-date) locale.
QString headerDateText(const QDate& date, bool arabicNumberDateStyle, const QLocale& locale);

// The install-id chip shows only the first 8 characters; copying always takes the whole id.
bool hasInstallIdChip(const QString& installId);
QString installIdChipText(const QString& installId);
