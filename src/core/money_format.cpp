#include "core/money_format.h"

#include "data/money_cents.h"

#include "core/number_date_format.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <unicode/ucurr.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSet<QString>& arabCountries()
{
    static const QSet<QString> countries = {
        u"AE"_s, u"BH"_s, u"DJ"_s, u"DZ"_s, u"EG"_s, u"IQ"_s, u"JO"_s, u"KM"_s,
        u"KW"_s, u"LB"_s, u"LY"_s, u"MA"_s, u"MR"_s, u"OM"_s, u"PS"_s, u"QA"_s,
        u"SA"_s, u"SD"_s, u"SO"_s, u"SY"_s, u"TN"_s, u"YE"_s,
    };
    return countries;
}

const QHash<QString, QString>& arabicAbbreviations()
{
    static const QHash<QString, QString> abbreviations = {
        {u"AED"_s, u"د.إ"_s}, {u"BHD"_s, u"د.ب"_s}, {u"DZD"_s, u"د.ج"_s},
        {u"EGP"_s, u"ج.م"_s}, {u"IQD"_s, u"د.ع"_s}, {u"JOD"_s, u"د.أ"_s},
        {u"KWD"_s, u"د.ك"_s}, {u"LBP"_s, u"ل.ل"_s}, {u"TND"_s, u"د.ت"_s},
        {u"LYD"_s, u"د.ل"_s}, {u"MAD"_s, u"د.م."_s}, {u"MRU"_s, u"أ.م"_s},
        {u"OMR"_s, u"ر.ع."_s}, {u"QAR"_s, u"ر.ق"_s}, {u"SAR"_s, u"ر.س"_s},
        {u"SDG"_s, u"ج.س"_s}, {u"SYP"_s, u"ل.س"_s}, {u"YER"_s, u"ر.ي"_s},
    };
    return abbreviations;
}

// CLDR's number of decimals for a currency (2 when it has no entry).
int currencyDigits(const QString& code)
{
    if (code.size() != 3)
        return 2;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t digits =
        ucurr_getDefaultFractionDigits(reinterpret_cast<const UChar*>(code.utf16()), &status);
    return U_FAILURE(status) || digits < 0 ? 2 : int(digits);
}

// A pattern literal: the sign between quotes, quotes inside doubled.
QString quotedLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\'';
}

std::optional<QString> formatCurrency(const QString& locale, const QString& code,
                                      const QString& sign, double amount)
{
    const std::optional<QString> pattern = currencyPatternForLocale(locale);
    if (!pattern)
        return std::nullopt;
    // The sign goes in as a literal: written as "¤" the formatter would add its own spacing
    // and symbol rules, and the amount must read USD1,234.50.
    QString withSign = *pattern;
    withSign.replace(u"¤¤¤"_s, u"¤"_s).replace(u"¤¤"_s, u"¤"_s);
    withSign.replace(u"¤"_s, quotedLiteral(sign));
    return formatNumberPattern(locale, withSign, amount, currencyDigits(code));
}

QString fallbackFormat(const QString& suffix, double amount)
{
    const QString figures = formatNumberPattern(u"en_US"_s, u"#,##0.00"_s, amount)
                                .value_or(QString::number(amount, 'f', 2));
    return figures + u' ' + suffix;
}

} // namespace

std::optional<QString> arabicCurrencyAbbreviation(const QString& currency, const QString& country)
{
    if (!arabCountries().contains(country.trimmed().toUpper()))
        return std::nullopt;
    const auto it = arabicAbbreviations().constFind(currency.trimmed().toUpper());
    if (it == arabicAbbreviations().constEnd())
        return std::nullopt;
    return *it;
}

QString formatCurrencyWithVisualSymbolOnLeft(int decimals, const QString& locale,
                                             const QString& symbol, double amount)
{
    QString name = locale.trimmed();
    if (name.isEmpty())
        name = u"en_US"_s;
    decimals = std::max(0, decimals);
    const QString pattern = decimals == 0 ? u"#,##0"_s : u"#,##0."_s + QString(decimals, u'0');
    const std::optional<QString> figures = formatNumberPattern(name, pattern, amount);
    if (!figures)
        return fallbackFormat(symbol, amount);
    // A bare minus before the figures takes the line's direction: a line that starts with the
    // Arabic symbol's direction would put it on the far right ("د.ع 52,591-"). An Arabic letter
    // mark keeps the line right to left, as for an amount above zero, and a left-to-right mark
    // keeps the minus with the figures: "د.ع -52,591".
    if (figures->startsWith(u'-'))
        return u"\u061C\u200E"_s + *figures + u' ' + symbol;
    return *figures + u' ' + symbol;
}

namespace {

// What a currency setting comes to: its Arabic sign (where it has one), its code and the
// number locale, each with its default.
struct MoneySetting
{
    std::optional<QString> symbol;
    QString code;
    QString locale;
    // The Iraqi dinar has no coins in use: whole dinars, figures first, then "د.ع".
    bool wholeDinars() const { return code == u"IQD" && symbol == u"د.ع"; }
};

MoneySetting moneySetting(const QString& currency, const QString& country, const QString& locale)
{
    MoneySetting setting{arabicCurrencyAbbreviation(currency, country), currency.trimmed().toUpper(), locale.trimmed()};
    if (setting.code.isEmpty())
        setting.code = u"USD"_s;
    if (setting.locale.isEmpty())
        setting.locale = u"en_US"_s;
    return setting;
}

// The currency and number locale `formatMoney(settings, ·)` formats in, each with its default.
std::pair<QString, QString> currencyAndLocale(const RegionalSettings& settings)
{
    QString code = settings.currencyCode.trimmed().toUpper();
    if (code.isEmpty())
        code = u"USD"_s;
    QString locale = numberFormattingLocale(settings);
    if (locale.isEmpty())
        locale = u"en_US"_s;
    return {code, locale};
}

} // namespace

QString formatMoneyByConfig(const QString& currency, const QString& country,
                            const QString& locale, double amount)
{
    const MoneySetting setting = moneySetting(currency, country, locale);
    if (setting.wholeDinars())
        return formatCurrencyWithVisualSymbolOnLeft(0, setting.locale, *setting.symbol, amount);
    if (const auto text = formatCurrency(setting.locale, setting.code, setting.symbol.value_or(setting.code), amount))
        return *text;
    return fallbackFormat(setting.symbol ? *setting.symbol : (currency.isEmpty() ? u"USD"_s : currency), amount);
}

MoneyFormat::MoneyFormat(const QString& currency, const QString& country, const QString& locale)
    : m_currency(currency), m_country(country), m_locale(locale),
      m_fallback(u"en_US"_s, u"#,##0.00"_s)
{
    // The same decisions as formatMoneyByConfig, once.
    const MoneySetting setting = moneySetting(currency, country, locale);
    const std::optional<QString>& symbol = setting.symbol;
    const QString& code = setting.code;
    const QString& name = setting.locale;
    if (setting.wholeDinars()) {
        m_figures = NumberPatternFormat(name, u"#,##0"_s);
        m_signAfterFigures = true;
        m_sign = *symbol;
        m_fallbackSign = *symbol;
        return;
    }
    m_fallbackSign = symbol ? *symbol : (currency.isEmpty() ? u"USD"_s : currency);
    if (const std::optional<QString> pattern = currencyPatternForLocale(name)) {
        QString withSign = *pattern;
        withSign.replace(u"¤¤¤"_s, u"¤"_s).replace(u"¤¤"_s, u"¤"_s);
        withSign.replace(u"¤"_s, quotedLiteral(symbol.value_or(code)));
        m_figures = NumberPatternFormat(name, withSign, currencyDigits(code));
    }
}

QString MoneyFormat::format(double amount) const
{
    if (!std::isfinite(amount))
        return formatMoneyByConfig(m_currency, m_country, m_locale, amount);
    if (const std::optional<QString> figures = m_figures.format(amount)) {
        if (!m_signAfterFigures)
            return *figures;
        // As formatCurrencyWithVisualSymbolOnLeft marks a bare minus.
        if (figures->startsWith(u'-'))
            return u"\u061C\u200E"_s + *figures + u' ' + m_sign;
        return *figures + u' ' + m_sign;
    }
    return m_fallback.format(amount).value_or(QString::number(amount, 'f', 2)) + u' ' + m_fallbackSign;
}

MoneyFormat MoneyFormat::forSettings(const RegionalSettings& settings)
{
    const auto [code, locale] = currencyAndLocale(settings);
    return MoneyFormat(code, settings.countryCode, locale);
}

QString formatMoney(const RegionalSettings& settings, double amount)
{
    const auto [code, locale] = currencyAndLocale(settings);
    return formatMoneyByConfig(code, settings.countryCode, locale, amount);
}

QString formatMoneyWithoutSettings(double amount)
{
    return formatCurrency(u"en_US"_s, u"USD"_s, u"USD"_s, amount)
        .value_or(fallbackFormat(u"USD"_s, amount));
}

double roundMoney(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    // The hundredths of the product decide unless it lies within its rounding error of a tie:
    // then only the exact digits below can tell.
    if (const std::optional<double> cents = centsClearOfTie(amount))
        return *cents;
    // Round the exact binary value, as a correctly rounded fixed-point conversion does, but
    // with a true tie going away from zero: a stored 1.005 lies just below the tie and goes
    // down, 0.125 is an exact tie and goes up. printf alone would break ties to even.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.60f", std::abs(amount));
    const char* point = std::strchr(exact, '.');
    std::string hundredths(static_cast<const char*>(exact), point);
    hundredths.append(point + 1, 2);
    if (point[3] >= '5') {
        qsizetype i = qsizetype(hundredths.size()) - 1;
        while (i >= 0 && hundredths[size_t(i)] == '9')
            hundredths[size_t(i--)] = '0';
        if (i < 0)
            hundredths.insert(hundredths.begin(), '1');
        else
            ++hundredths[size_t(i)];
    }
    hundredths.insert(hundredths.size() - 2, 1, '.');
    double value = 0.0;
    std::from_chars(hundredths.data(), hundredths.data() + hundredths.size(), value);
    return amount < 0 ? -value : value;
}

QString normalizeMoneyText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'\u0660' && u <= u'\u0669')
            out += QChar(u'0' + (u - u'\u0660'));
        else if (u >= u'\u06F0' && u <= u'\u06F9')
            out += QChar(u'0' + (u - u'\u06F0'));
        else if (u == u'\u066B')
            out += u'.';
        else if (u == u',' || u == u'\u066C' || u == u' ')
            continue;
        else
            out += c;
    }
    return out;
}

std::optional<double> tryParseMoneyText(const QString& text)
{
    const QString plain = normalizeMoneyText(text).trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    // The whole text must be one real: an optional sign, digits with an optional fraction,
    // an optional exponent. Infinities and NaN are never amounts.
    const QByteArray bytes = plain.toLatin1();
    if (plain.size() != bytes.size() || bytes.contains('?'))
        return std::nullopt;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double parseMoneyText(const QString& text)
{
    return tryParseMoneyText(text).value_or(0.0);
}
