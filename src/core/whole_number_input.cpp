/*
 * Parses a typed count in one pass over its characters and builds the other checks on that parse,
 * so that refusal, stock limit and note agree on what a number is. No state is kept between calls.
 * The note belongs to the caller and is changed in place.
 */
#include "core/whole_number_input.h"

std::optional<qint64> tryParseWholeNumberText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    int digits = 0;
    // Digits since the last group separator, or -1 before the first separator.
    int sinceSeparator = -1;
    int leadingDigits = 0;
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'\u0660' && u <= u'\u0669')
            digit = u - u'\u0660';
        else if (u >= u'\u06F0' && u <= u'\u06F9')
            digit = u - u'\u06F0';
        if (digit >= 0) {
            // Counted before the digit is added, so value stays below 10^15 and cannot overflow;
            // leading zeros count too.
            if (++digits > 15)
                return std::nullopt;
            value = value * 10 + digit;
            if (sinceSeparator < 0)
                ++leadingDigits;
            else
                ++sinceSeparator;
            continue;
        }
        // "12,000" groups thousands; "1,5" is no count, and any other sign is refused.
        const bool separator = u == u',' || u == u'\u066C';
        // In "1,234,567" sinceSeparator is 3 at the second comma, so it passes; "1234,567" fails
        // on four leading digits, ",5" on none.
        if (!separator || leadingDigits == 0 || leadingDigits > 3 || (sinceSeparator >= 0 && sinceSeparator != 3))
            return std::nullopt;
        sinceSeparator = 0;
    }
    // The last group has no separator after it to check it: "1,5" ends with sinceSeparator at 1
    // and is refused here.
    if (digits == 0 || (sinceSeparator >= 0 && sinceSeparator != 3))
        return std::nullopt;
    return value;
}

bool isRefusedWholeNumberText(const QString& text)
{
    return !text.trimmed().isEmpty() && !tryParseWholeNumberText(text);
}

bool exceedsStockQuantityLimit(const QString& text)
{
    const std::optional<qint64> value = tryParseWholeNumberText(text);
    return value && *value > kStockQuantityLimit;
}

bool followWholeNumberNote(QString& note, const QString& text, const QString& message)
{
    // An empty text is not refused, so emptying the field also clears message.
    const QString next = isRefusedWholeNumberText(text) ? message : note == message ? QString() : note;
    if (next == note)
        return false;
    note = next;
    return true;
}
