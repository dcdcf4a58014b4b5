/*
 * Converts between dollars and dinars over three text fields, which are themselves the state:
 * amounts are parsed from the text whenever needed. Each edit stores its text, sets the source
 * side or the rate mode, runs recalculate() to rewrite the other amount, and then emits changed().
 * That order matters, because recalculate() reads both the side and the mode. In the market modes
 * the rate text is only a display; in Manual it is the rate itself.
 */
#include "rates/tivrano_calculator_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"

#include <cmath>

TivranoCalculatorState::TivranoCalculatorState(QObject* parent) : QObject(parent) {}

TivranoCalculatorState::TivranoCalculatorState(RatesOperations& rates, double sellRate, double buyRate, QObject* parent)
    : QObject(parent), m_rates(&rates)
{
    start(sellRate, buyRate);
}

void TivranoCalculatorState::setOperations(RatesOperations* operations)
{
    if (operations == m_rates)
        return;
    // Only the language of the texts depends on the controller, so no amount is recalculated.
    m_rates = operations;
    Q_EMIT changed();
}

void TivranoCalculatorState::start(double sellRate, double buyRate)
{
    m_sellRate = sellRate;
    m_buyRate = buyRate;
    m_rateMode = Sell;
    m_inputSide = Usd;
    m_usd = QStringLiteral("100");
    m_iqd.clear();
    // With no sell rate this takes the buy rate; with neither, the field is empty and
    // recalculate() clears the dinars. A sell rate of 1480 gives 148,000 dinars for the 100
    // dollars.
    m_rate = formatInputNumber(marketRate(Sell));
    recalculate();
    Q_EMIT changed();
}

QString TivranoCalculatorState::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    return m_rates ? m_rates->workshop().tr(ar, en, ckb) : en;
}

QVariantList TivranoCalculatorState::rateChips() const
{
    // Indexed by RateMode below, so the labels must stay in the order of the enum.
    const QString labels[] = {tr(QStringLiteral("بيع"), QStringLiteral("Sell")), tr(QStringLiteral("شراء"), QStringLiteral("Buy")),
                              tr(QStringLiteral("متوسط"), QStringLiteral("Average")),
                              tr(QStringLiteral("يدوي"), QStringLiteral("Manual"))};
    QVariantList chips;
    for (int mode = Sell; mode <= Manual; ++mode) {
        chips.append(QVariantMap{{QStringLiteral("mode"), mode},
                                 {QStringLiteral("label"), labels[mode]},
                                 {QStringLiteral("selected"), mode == m_rateMode}});
    }
    return chips;
}

double TivranoCalculatorState::marketRateFor(double sellRate, double buyRate, RateMode mode, double manualRate)
{
    // Negative and NaN rates become 0, which means missing from here on.
    const double s = sellRate > 0 ? sellRate : 0;
    const double b = buyRate > 0 ? buyRate : 0;
    // 1480 and 1470 give 1475; one side alone is its own middle, and none gives 0.
    const double middle = s > 0 && b > 0 ? (s + b) / 2 : (s > 0 ? s : b);
    switch (mode) {
    case Sell:
        return s > 0 ? s : middle;
    case Buy:
        return b > 0 ? b : middle;
    case Average:
        return middle;
    case Manual:
        // Handed back unchecked, so callers test for above 0.
        return manualRate;
    }
    return 0;
}

double TivranoCalculatorState::marketRate(RateMode mode) const
{
    // The rate text is parsed for each mode, but only Manual uses it.
    return marketRateFor(m_sellRate, m_buyRate, mode, parseMoneyText(m_rate));
}

double TivranoCalculatorState::effectiveRate() const
{
    // Market modes calculate with the full rate, not the displayed text: the middle of 1480.5 and
    // 1470.25 is 1475.375, while the field shows at most two decimals.
    return m_rateMode == Manual ? parseMoneyText(m_rate) : marketRate(m_rateMode);
}

QString TivranoCalculatorState::formatInputNumber(double value, int fractionDigits)
{
    if (!std::isfinite(value) || !(value > 0))
        return QString();
    QString pattern = QStringLiteral("#,##0");
    // Each '#' is an optional digit, so trailing zeros are not written.
    if (fractionDigits > 0)
        pattern += u'.' + QString(fractionDigits, u'#');
    // Fixed to en_US whatever the interface language, because the text is parsed again as input.
    return formatNumberPattern(QStringLiteral("en_US"), pattern, value).value_or(QString());
}

void TivranoCalculatorState::recalculate()
{
    const double rate = effectiveRate();
    // The side not written last is the one overwritten; the user's own text is left alone.
    QString& result = m_inputSide == Usd ? m_iqd : m_usd;
    if (!(rate > 0)) {
        result.clear();
        return;
    }
    if (m_inputSide == Usd) {
        const double amount = parseMoneyText(m_usd);
        // An empty or zero source empties the result too, instead of leaving an old one.
        result = amount > 0 ? formatInputNumber(amount * rate, 0) : QString();
    } else {
        const double amount = parseMoneyText(m_iqd);
        // 150,000 dinars at 1480 give 101.35 dollars.
        result = amount > 0 ? formatInputNumber(amount / rate, 2) : QString();
    }
}

QString TivranoCalculatorState::resultText() const
{
    const double usd = parseMoneyText(m_usd);
    const double iqd = parseMoneyText(m_iqd);
    if (effectiveRate() > 0 && (usd > 0 || iqd > 0)) {
        const QString usdText = formatInputNumber(usd, 2);
        const QString iqdText = formatInputNumber(iqd, 0);
        return tr(usdText + QStringLiteral(" دولار = ") + iqdText + QStringLiteral(" د.ع"),
                             usdText + QStringLiteral(" USD = ") + iqdText + QStringLiteral(" IQD"),
                             usdText + QStringLiteral(" دۆلار = ") + iqdText + QStringLiteral(" د.ع"));
    }
    return tr(QStringLiteral("أدخل المبلغ أو السعر اليدوي لبدء الحساب."),
                         QStringLiteral("Enter an amount or manual rate to start."));
}

void TivranoCalculatorState::setMarketRates(double sellRate, double buyRate)
{
    // Must be read before the new rates are stored, or there would be nothing to compare with.
    const double before = marketRate(m_rateMode);
    m_sellRate = sellRate;
    m_buyRate = buyRate;
    // The new rates are already stored, so leaving Manual later picks them up.
    if (m_rateMode == Manual)
        return;
    const double after = marketRate(m_rateMode);
    // Compares the rate of the chosen mode only: in Buy mode a change of the sell rate alone
    // rewrites nothing.
    if (std::abs(after - before) > 0.001) {
        m_rate = formatInputNumber(after);
        recalculate();
        Q_EMIT changed();
    }
}

void TivranoCalculatorState::selectRateMode(int mode)
{
    // The mode arrives as a plain int, so values outside the enum are dropped before the cast.
    if (mode < Sell || mode > Manual)
        return;
    m_rateMode = RateMode(mode);
    // Switching to Manual keeps the last rate text as the starting point for typing.
    if (m_rateMode != Manual)
        m_rate = formatInputNumber(marketRate(m_rateMode));
    recalculate();
    Q_EMIT changed();
}

// What the user types goes through the money input formatter first, as in every money field.
void TivranoCalculatorState::editUsd(const QString& text)
{
    m_usd = MoneyInputFormatter::format(text);
    m_inputSide = Usd;
    recalculate();
    Q_EMIT changed();
}

void TivranoCalculatorState::editIqd(const QString& text)
{
    m_iqd = MoneyInputFormatter::format(text);
    m_inputSide = Iqd;
    recalculate();
    Q_EMIT changed();
}

void TivranoCalculatorState::editRate(const QString& text)
{
    m_rate = MoneyInputFormatter::format(text);
    // Without this switch recalculate() would go on using the market rate and ignore the typed
    // one.
    m_rateMode = Manual;
    recalculate();
    Q_EMIT changed();
}

void TivranoCalculatorState::rateFieldTapped()
{
    // In Manual already, a tap changes nothing and emits nothing.
    if (m_rateMode != Manual)
        selectRateMode(Manual);
}

void TivranoCalculatorState::applyUsdPreset(double amount)
{
    m_inputSide = Usd;
    // An amount of 0 or less leaves both fields empty.
    m_usd = formatInputNumber(amount);
    recalculate();
    Q_EMIT changed();
}

void TivranoCalculatorState::clear()
{
    // Rate, mode and source side stay, so the next amount converts at once.
    m_usd.clear();
    m_iqd.clear();
    Q_EMIT changed();
}
