#pragma once

#include "core/number_date_format.h"
#include "core/regional_settings.h"

#include <QtCore/QString>

#include <optional>

// Amounts are reals in the main unit of the workshop's currency.

// The amount in the settings' currency and number locale.
QString formatMoney(const RegionalSettings& settings, double amount);
// Before the controller exists: "en_US" and USD, the code as the sign (USD1,234.50).
QString formatMoneyWithoutSettings(double amount);

// The amount in a currency, for a country (which decides the Arabic abbreviation) and a
// number-format locale. Never fails: an unusable locale falls back to "#,##0.00" in en_US.
QString formatMoneyByConfig(const QString& currency, const QString& country,
                            const QString& locale, double amount);

// The money format of one currency, country and number-format locale, decided once:
// `format(amount)` is `formatMoneyByConfig(currency, country, locale, amount)`, with the
// formatter built and the sign, pattern and decimals worked out ahead of the amounts.
class MoneyFormat
{
public:
    MoneyFormat(const QString& currency, const QString& country, const QString& locale);
    // The format `formatMoney(settings, amount)` formats in.
    static MoneyFormat forSettings(const RegionalSettings& settings);
    QString format(double amount) const;

private:
    // As given: an amount that is not finite takes the road that never fails.
    QString m_currency;
    QString m_country;
    QString m_locale;
    // The figures with the sign in the pattern, or whole figures with the sign after them.
    NumberPatternFormat m_figures;
    bool m_signAfterFigures = false;
    QString m_sign;
    // When the locale or its currency pattern is of no use: en_US figures, then this sign.
    NumberPatternFormat m_fallback;
    QString m_fallbackSign;
};

// Grouped figures with that many decimals, a space, then the symbol: in a right-to-left line
// the symbol shows on the left of the figures.
QString formatCurrencyWithVisualSymbolOnLeft(int decimals, const QString& locale,
                                             const QString& symbol, double amount);

// The Arabic abbreviation of a currency when the country is an Arab country, else none.
std::optional<QString> arabicCurrencyAbbreviation(const QString& currency, const QString& country);

// Two decimals, exact ties away from zero on the stored double (0.125 gives 0.13, 1.005 whose
// double lies below 1.005 gives 1.0). Every amount that is stored or compared goes through it.
double roundMoney(double amount);

// The largest amount the store keeps exactly to the cent with room for sums of many of them
// (a double holds every cent up to about 9e13). Any typed or computed amount whose size passes
// it is refused, never stored changed.
inline constexpr double kMaxMoneyAmount = 999'999'999'999.99;
// Finite and no larger in size than kMaxMoneyAmount.
inline bool isStorableMoney(double amount)
{
    return amount == amount && amount <= kMaxMoneyAmount && amount >= -kMaxMoneyAmount;
}

// Arabic-Indic and Persian digits to ASCII, "٫" to ".", and ",", "٬" and spaces dropped.
QString normalizeMoneyText(const QString& text);
// The amount of a typed text, or none when it is empty or not a number.
std::optional<double> tryParseMoneyText(const QString& text);
// As above with none read as 0.
double parseMoneyText(const QString& text);
