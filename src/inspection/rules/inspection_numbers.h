#pragma once

#include <QtCore/QString>

#include <optional>

// The numbers a phone prints: decimal readings of its report lines and the sizes shown for
// kilobyte counts.

// The trimmed text without its "," group marks as a decimal; none for an empty text, the word
// null in any letter case, a text that does not read, or a reading that is not finite.
std::optional<double> parseDouble(const QString& text);

// parseDouble, then the nearest integer (halves away from zero); none as well when that lies
// outside the 64-bit range.
std::optional<qint64> parseInt(const QString& text);

// A whole decimal number as written (an optional sign, then digits only), or none; none also
// beyond the 64-bit range.
std::optional<qint64> parseStrictInteger(QStringView text);

// `value` with `decimals` digits after the point, ties rounded away from zero ("85.5" with no
// decimals is "86").
QString fixedDecimals(double value, int decimals);

// Kilobytes as gigabytes ("12.5 GB", "238 GB" from 100 on) or, below one gigabyte, megabytes
// ("50.0 MB", "512 MB").
QString formatKb(double kilobytes);
