#pragma once

#include "core/regional_settings.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>

// Numbers, amounts and dates use a locale of their own: the number-and-date preference
// ("auto", "ar", "en") picks the language, the currency locale brings the region.

// "ar", "en" or "auto" (anything else).
QString normalizeNumberDateFormatPreference(const QString& value);

// "ar" or "en": the preference, or under "auto" the side of the interface language.
QString resolvedNumberDateLanguage(const QString& preference, const QString& appLanguage);
QString resolvedNumberDateLanguage(const RegionalSettings& settings);
inline bool isArabicNumberDateStyle(const RegionalSettings& settings)
{
    return resolvedNumberDateLanguage(settings) == u"ar";
}

// The display layer's locale: "ar" for Arabic and Sorani interfaces, else "en".
QString currentLocale(const QString& appLanguage);

// The number-format locale a name resolves to ("ar_IQ" gives "ar", "en-gb" gives "en_GB"),
// trying it as written, in canonical form, then its language alone; none when the formatter
// has no data for any of them.
std::optional<QString> resolveNumberFormatLocale(const QString& name);

// The locale to format numbers, amounts and dates with, for a currency locale such as
// "en_GB" and a resolved number-and-date language. Never empty; "en_US" at worst.
QString localeWithNumberDateLanguage(const QString& localeName, const QString& language);

// `localeWithNumberDateLanguage` of the settings' currency locale.
QString numberFormattingLocale(const RegionalSettings& settings);
inline QString dateFormattingLocale(const RegionalSettings& settings)
{
    return numberFormattingLocale(settings);
}

// Formats with a decimal pattern ("#,##0.00") in a number-format locale, with its digits and
// separators; `fractionDigits` overrides the pattern's. Ties round away from zero, and an
// amount that rounds to zero shows without a minus sign. None when the locale does not resolve.
std::optional<QString> formatNumberPattern(const QString& locale, const QString& pattern,
                                           double amount,
                                           std::optional<int> fractionDigits = std::nullopt);

// A decimal pattern built once for a number-format locale: `format` gives what
// `formatNumberPattern` gives for the same locale, pattern and digits, without resolving the
// locale and finding the formatter again for each amount. Whole figures grouped by threes
// ("#,##0") are written from the locale's digits, grouping separator and minus sign, as the
// formatter writes them, without the formatter's general machinery.
class NumberPatternFormat
{
public:
    NumberPatternFormat() = default;
    NumberPatternFormat(const QString& locale, const QString& pattern,
                        std::optional<int> fractionDigits = std::nullopt);
    // Whether the locale resolved and the pattern was read: when not, every `format` is none.
    bool isUsable() const { return m_kept != nullptr; }
    std::optional<QString> format(double amount) const;

    struct Kept;

private:
    std::shared_ptr<const Kept> m_kept;
};

// The locale's currency pattern with "¤" for the sign, or none when the locale does not resolve.
std::optional<QString> currencyPatternForLocale(const QString& locale);

// Writes the ASCII digits of `text` in the locale's digits (Arabic-Indic for "ar_EG").
QString withLocaleDigits(const QString& text, const QString& locale);

// Local date "yyyy/MM/dd", and "yyyy/MM/dd HH:mm" (24-hour clock), in a number-format locale.
// Throw std::out_of_range beyond 8,640,000,000,000,000 ms either side of the epoch.
QString formatDateTimeFromMillis(qint64 ms, const QString& locale = QStringLiteral("en_US"));
QString formatDateTimeWithClockFromMillis(qint64 ms,
                                          const QString& locale = QStringLiteral("en_US"));

// That many calendar months later, the day clamped to the month's length (31 January plus one
// month is the last day of February), the time of day kept to the millisecond.
QDateTime addMonths(const QDateTime& date, int months);
int daysInMonth(int year, int month);
