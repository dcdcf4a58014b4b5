/*
 * Turns the rates controller's quotes into the texts, figures and cards the quotes page binds to.
 * Nothing derived is stored: each getter goes back to the controller, and the signals wired in
 * setOperations() all end in changed(), which makes the bindings read again. The wording of the
 * state element follows from stateKind(), so title and message agree with the state. Without a
 * controller the getters still answer, with an empty list, English texts and "-" for prices.
 */
#include "rates/tivrano_borsa_page_state.h"

#include "core/workshop_controller.h"
#include "rates/rates_operations.h"

#include <algorithm>
#include <cmath>

TivranoBorsaPageState::TivranoBorsaPageState(QObject* parent) : QObject(parent) {}

TivranoBorsaPageState::TivranoBorsaPageState(RatesOperations& rates, QObject* parent) : QObject(parent)
{
    // Goes through the setter because it also makes the connections; storing the pointer alone
    // would leave the page without updates.
    setOperations(&rates);
}

void TivranoBorsaPageState::setOperations(RatesOperations* operations)
{
    // Setting the same controller again must not connect a second time, or each change would be
    // signalled twice.
    if (operations == m_rates)
        return;
    // The handles are kept because the senders include the workshop and its settings groups, so
    // disconnecting from the controller alone would leave the others attached.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_rates = operations;
    if (m_rates) {
        // The loop works because these signals share one signature. The fetch time is not watched,
        // as no getter here reads it.
        for (auto signal : {&RatesOperations::tivranoQuotesChanged, &RatesOperations::isLoadingTivranoQuotesChanged,
                            &RatesOperations::tivranoQuotesErrorChanged})
            m_connections << connect(m_rates, signal, this, &TivranoBorsaPageState::changed);
        WorkshopController& workshop = m_rates->workshop();
        // stateKind() reads the switch and the country directly, so their own change signals are
        // needed as well as those of the quotes.
        m_connections << connect(&workshop.settings().home(), &HomeSettingsGroup::tivranoSectionEnabledRemoteChanged,
                                 this, &TivranoBorsaPageState::changed);
        for (auto signal : {&RegionalSettingsGroup::countryCodeChanged, &RegionalSettingsGroup::appLanguageChanged})
            m_connections << connect(&workshop.settings().regional(), signal, this, &TivranoBorsaPageState::changed);
        // Prices and dates are formatted on reading, so a new number or date format shows only
        // after a new read.
        m_connections << connect(&workshop, &WorkshopController::numberDateLocaleChanged, this,
                                 &TivranoBorsaPageState::changed);
    }
    // Emitted once pointer and connections are in place, so a binding that reads at once sees the
    // new controller.
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

const std::vector<TivranoBorsaQuote>& TivranoBorsaPageState::quotes() const
{
    // A reference is returned, so the empty list must outlive the call; a local one would dangle.
    static const std::vector<TivranoBorsaQuote> none;
    return m_rates ? m_rates->quotes() : none;
}

QString TivranoBorsaPageState::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    return m_rates ? m_rates->workshop().tr(ar, en, ckb) : en;
}

QString TivranoBorsaPageState::price(double value) const
{
    return m_rates ? m_rates->formatTivranoPrice(value) : QStringLiteral("-");
}

double TivranoBorsaPageState::average(const std::vector<double>& values)
{
    // Prices of 0 are left out of both sum and count. Sells of 1480, 1482, 1478, 1481, 1479 and 0
    // give 7400 / 5 = 1480, where dividing by all six would give about 1233.
    double sum = 0;
    int count = 0;
    for (const double value : values) {
        if (value > 0) {
            sum += value;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

qint64 TivranoBorsaPageState::latestQuoteDateMs(const std::vector<TivranoBorsaQuote>& quotes)
{
    // 0 stands for no date, and callers test for less than 1.
    qint64 latest = 0;
    for (const TivranoBorsaQuote& quote : quotes)
        latest = std::max(latest, quote.newestDateMs());
    return latest;
}

int TivranoBorsaPageState::quoteColumns(double width)
{
    return width >= 1180 ? 3 : width >= 740 ? 2 : 1;
}

int TivranoBorsaPageState::metricColumns(double width)
{
    return width >= 760 ? 3 : 1;
}

double TivranoBorsaPageState::cellWidth(double width, int columns)
{
    // At least one column, so the division holds. For 1180 and 3 columns the two gaps take 20 and
    // each card gets 1160 / 3, about 386.7; a width smaller than its gaps gives 0, not a negative
    // size.
    const int n = std::max(1, columns);
    return std::max(0.0, (width - (n - 1) * 10.0) / n);
}

QString TivranoBorsaPageState::headerSubtitle() const
{
    const qint64 newest = latestQuoteDateMs(quotes());
    const QString time = newest < 1 || !m_rates ? tr(QStringLiteral("غير متاح"), QStringLiteral("Unavailable"))
                                                : m_rates->workshop().regional()->formatDateTimeWithClockFromMillis(newest);
    return tr(QStringLiteral("أسعار البورصة في العراق • آخر تحديث "), QStringLiteral("Iraq borsa prices • Updated ")) +
           time;
}

double TivranoBorsaPageState::averageSell() const
{
    // Closed markets count too; only missing prices drop out, in average().
    std::vector<double> values;
    for (const TivranoBorsaQuote& quote : quotes())
        values.push_back(quote.lastSell);
    return average(values);
}

double TivranoBorsaPageState::averageBuy() const
{
    std::vector<double> values;
    for (const TivranoBorsaQuote& quote : quotes())
        values.push_back(quote.lastBuy);
    return average(values);
}

QString TivranoBorsaPageState::averageSellText() const
{
    return price(averageSell());
}

QString TivranoBorsaPageState::averageBuyText() const
{
    return price(averageBuy());
}

QString TivranoBorsaPageState::openMarketsText() const
{
    // Four open markets out of six read "4/6"; an empty list reads "0/0".
    qsizetype open = 0;
    for (const TivranoBorsaQuote& quote : quotes())
        open += quote.isClosed ? 0 : 1;
    return QString::number(open) + u'/' + QString::number(qsizetype(quotes().size()));
}

int TivranoBorsaPageState::stateKind() const
{
    // The order of the checks is the priority. Country comes before the switch, so a foreign
    // country with the switch off reads NotIraq. Loading and Failed need an empty list, so quotes
    // already on screen stay there during a refresh or after a failed one.
    if (!m_rates)
        return Empty;
    const WorkshopController& workshop = m_rates->workshop();
    // Trimmed and upper-cased, so " iq" still counts as Iraq.
    if (workshop.settings().regional().countryCode().trimmed().toUpper() != u"IQ")
        return NotIraq;
    if (!workshop.settings().home().tivranoSectionEnabledRemote())
        return Disabled;
    // Tested before the error, so a retry shows Loading even while the previous error text is
    // still set.
    if (quotes().empty() && m_rates->isLoadingTivranoQuotes())
        return Loading;
    // An error of blanks only counts as none and ends as Empty.
    if (quotes().empty() && !m_rates->tivranoQuotesError().trimmed().isEmpty())
        return Failed;
    return quotes().empty() ? Empty : Quotes;
}

QString TivranoBorsaPageState::infoTitle() const
{
    switch (stateKind()) {
    case NotIraq:
        return tr(QStringLiteral("تيفرانو متاح للعراق فقط"), QStringLiteral("Tivrano is only available for Iraq"),
                             QStringLiteral("تيفرانو تەنها بۆ عێراق بەردەستە"));
    case Disabled:
        return tr(QStringLiteral("قسم تيفرانو غير مفعّل"), QStringLiteral("Tivrano is disabled"));
    case Failed:
        return tr(QStringLiteral("تعذر تحميل الأسعار"), QStringLiteral("Could not load prices"));
    case Empty:
        return tr(QStringLiteral("لا توجد أسعار حالياً"), QStringLiteral("No prices right now"));
    // Loading and Quotes have no title.
    default:
        return QString();
    }
}

QString TivranoBorsaPageState::infoMessage() const
{
    switch (stateKind()) {
    case NotIraq:
        return tr(QStringLiteral("يظهر قسم تيفرانو فقط عند اختيار العراق من إعدادات التطبيق."),
                             QStringLiteral("Tivrano appears only when Iraq is selected in app settings."),
                             QStringLiteral("بەشی تيفرانو تەنها کاتێک دەردەکەوێت کە عێراق لە ڕێکخستنەکانی ئەپ هەڵبژێردرابێت."));
    case Disabled:
        return tr(QStringLiteral("تم إخفاء هذا القسم من لوحة الإدارة."),
                             QStringLiteral("This section has been hidden from the admin panel."));
    case Failed:
        // stateKind() returns Failed only after finding a controller, so m_rates is set here.
        return m_rates->tivranoQuotesError().trimmed();
    // Empty lands here too: it has a title but no message.
    default:
        return QString();
    }
}

bool TivranoBorsaPageState::canOpenCalculator() const
{
    // Asks the controller's own gate instead of stateKind(), so a Loading or Failed state does not
    // by itself rule the calculator out.
    return m_rates && m_rates->canShowTivranoSection();
}

QVariantMap TivranoBorsaPageState::deltaChip(double current, double previous) const
{
    const double change = current - previous;
    // Written as !(previous > 0) so that NaN is refused along with 0. The map then holds only
    // "shown", which a reader must test before the other keys.
    if (!(previous > 0) || std::abs(change) < 0.001)
        return {{QStringLiteral("shown"), false}};
    const bool rising = change > 0;
    // The sign is put on by hand and price() gets the absolute change, because it answers "-" for
    // 0 or less. 1480 after 1475 becomes "+" and the text for 5; 1482 after 1485 becomes "-" and
    // the text for 3.
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("rising"), rising},
            {QStringLiteral("text"), (rising ? u'+' : u'-') + price(std::abs(change))}};
}

QString TivranoBorsaPageState::spreadText(double sell, double buy) const
{
    // A missing side would make the whole other price look like the spread. With both there, 1480
    // and 1470 give 10, whichever is larger.
    if (!(sell > 0) || !(buy > 0) || std::abs(sell - buy) <= 0.001)
        return QString();
    return tr(QStringLiteral("الفارق: "), QStringLiteral("Spread: ")) +
           price(std::abs(sell - buy));
}

QVariantList TivranoBorsaPageState::cards() const
{
    QVariantList list;
    // The workshop is dereferenced below, so this return has to come first.
    if (!m_rates)
        return list;
    const WorkshopController& workshop = m_rates->workshop();
    // Read once, so every card takes its market name in the same language.
    const bool arabic = workshop.isArabicLanguage();
    for (const TivranoBorsaQuote& quote : quotes()) {
        const qint64 date = quote.newestDateMs();
        // The keys are what the page's cards read by name; renaming one here means renaming it
        // there.
        list.append(QVariantMap{
            {QStringLiteral("name"), quote.localizedName(arabic)},
            {QStringLiteral("dateText"),
             date < 1 ? QStringLiteral("-") : workshop.regional()->formatDateTimeWithClockFromMillis(date)},
            {QStringLiteral("isClosed"), quote.isClosed},
            {QStringLiteral("statusText"), quote.isClosed ? tr(QStringLiteral("مغلق"), QStringLiteral("Closed"))
                                                          : tr(QStringLiteral("مفتوح"), QStringLiteral("Open"))},
            {QStringLiteral("sellText"), price(quote.lastSell)},
            {QStringLiteral("buyText"), price(quote.lastBuy)},
            {QStringLiteral("sellDelta"), deltaChip(quote.lastSell, quote.previousSell)},
            {QStringLiteral("buyDelta"), deltaChip(quote.lastBuy, quote.previousBuy)},
            {QStringLiteral("spreadText"), spreadText(quote.lastSell, quote.lastBuy)},
        });
    }
    return list;
}
