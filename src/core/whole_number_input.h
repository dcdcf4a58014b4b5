#pragma once

#include <QtCore/QString>

#include <optional>

// A count typed in a field (a quantity, a threshold): digits only, Arabic-Indic and Persian
// digits read as 0-9, thousands grouped by "," or "٬" in threes ("12,000"), surrounding
// spaces ignored. None for an empty text and for any other character: "5a.7" is not 57, and a
// field that holds it is refused rather than saved changed. At most 15 digits, so that every
// value is exact.
std::optional<qint64> tryParseWholeNumberText(const QString& text);
// True when the text holds something but not a whole number as above.
bool isRefusedWholeNumberText(const QString& text);

// The note under a count field whose text is refused above, through the caller's tr(ar, en).
template <typename Translate>
QString wholeNumberMessage(const Translate& tr)
{
    return tr(QStringLiteral("أدخل عدداً صحيحاً بالأرقام فقط"), QStringLiteral("Enter a whole number, digits only"));
}
// The most units a stock (and a count recorded against one) holds: a typed count past it is
// refused with stockLimitMessage rather than held at it, which would store a number nobody typed.
inline constexpr qint64 kStockQuantityLimit = 9'999'999;
// True when the text is a whole number above kStockQuantityLimit.
bool exceedsStockQuantityLimit(const QString& text);
template <typename Translate>
QString stockLimitMessage(const Translate& tr)
{
    return tr(QStringLiteral("الكمية تتجاوز الحد الأعلى للمخزون 9,999,999"),
              QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
}

// Keeps a count field's note in step with its text as it is typed: `message` while the text is
// refused, cleared once the text is kept when the note was that message (a check made on Save
// stays until the next Save). True when the note changed.
bool followWholeNumberNote(QString& note, const QString& text, const QString& message);
