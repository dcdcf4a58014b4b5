#include "rates/tivrano_borsa_page_state.h"

#include "core/workshop_controller.h"
#include "rates/rates_operations.h"

#include <cmath>

TivranoBorsaPageState::TivranoBorsaPageState(WorkshopController& workshop, RatesOperations& rates, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_rates(rates)
{
    for (auto signal : {&WorkshopController::tivranoQuotesChanged, &WorkshopController::isLoadingTivranoQuotesChanged,
                        &WorkshopController::tivranoQuotesErrorChanged,
                        &WorkshopController::tivranoSectionEnabledRemoteChanged,
                        &WorkshopController::countryCodeChanged, &WorkshopController::appLanguageChanged,
                        &WorkshopController::numberDateLocaleChanged})
        connect(&m_workshop, signal, this, &TivranoBorsaPageState::changed);
}

const std::vector<TivranoBorsaQuote>& TivranoBorsaPageState::quotes() const
{
    return m_rates.quotes();
}

double TivranoBorsaPageState::average(const std::vector<double>& values)
{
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

QString TivranoBorsaPageState::headerSubtitle() const
{
    const qint64 newest = latestQuoteDateMs(quotes());
    const QString time = newest < 1 ? m_workshop.tr(QStringLiteral("غير متاح"), QStringLiteral("Unavailable"))
                                    : m_workshop.formatDateTimeWithClockFromMillis(newest);
    return m_workshop.tr(QStringLiteral("أسعار البورصة في العراق • آخر تحديث "), QStringLiteral("Iraq borsa prices • Updated ")) +
           time;
}

double TivranoBorsaPageState::averageSell() const
{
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
    return m_rates.formatTivranoPrice(averageSell());
}

QString TivranoBorsaPageState::averageBuyText() const
{
    return m_rates.formatTivranoPrice(averageBuy());
}

QString TivranoBorsaPageState::openMarketsText() const
{
    qsizetype open = 0;
    for (const TivranoBorsaQuote& quote : quotes())
        open += quote.isClosed ? 0 : 1;
    return QString::number(open) + u'/' + QString::number(qsizetype(quotes().size()));
}

int TivranoBorsaPageState::stateKind() const
{
    if (m_workshop.countryCode().trimmed().toUpper() != u"IQ")
        return NotIraq;
    if (!m_workshop.tivranoSectionEnabledRemote())
        return Disabled;
    if (quotes().empty() && m_workshop.isLoadingTivranoQuotes())
        return Loading;
    if (quotes().empty() && !m_workshop.tivranoQuotesError().trimmed().isEmpty())
        return Failed;
    return quotes().empty() ? Empty : Quotes;
}

QString TivranoBorsaPageState::infoTitle() const
{
    switch (stateKind()) {
    case NotIraq:
        return m_workshop.tr(QStringLiteral("تيفرانو متاح للعراق فقط"), QStringLiteral("Tivrano is only available for Iraq"),
                             QStringLiteral("تيفرانو تەنها بۆ عێراق بەردەستە"));
    case Disabled:
        return m_workshop.tr(QStringLiteral("قسم تيفرانو غير مفعّل"), QStringLiteral("Tivrano is disabled"));
    case Failed:
        return m_workshop.tr(QStringLiteral("تعذر تحميل الأسعار"), QStringLiteral("Could not load prices"));
    case Empty:
        return m_workshop.tr(QStringLiteral("لا توجد أسعار حالياً"), QStringLiteral("No prices right now"));
    default:
        return QString();
    }
}

QString TivranoBorsaPageState::infoMessage() const
{
    switch (stateKind()) {
    case NotIraq:
        return m_workshop.tr(QStringLiteral("يظهر قسم تيفرانو فقط عند اختيار العراق من إعدادات التطبيق."),
                             QStringLiteral("Tivrano appears only when Iraq is selected in app settings."),
                             QStringLiteral("بەشی تيفرانو تەنها کاتێک دەردەکەوێت کە عێراق لە ڕێکخستنەکانی ئەپ هەڵبژێردرابێت."));
    case Disabled:
        return m_workshop.tr(QStringLiteral("تم إخفاء هذا القسم من لوحة الإدارة."),
                             QStringLiteral("This section has been hidden from the admin panel."));
    case Failed:
        return m_workshop.tivranoQuotesError().trimmed();
    default:
        return QString();
    }
}

bool TivranoBorsaPageState::canOpenCalculator() const
{
    return m_workshop.canShowTivranoSection();
}

QVariantMap TivranoBorsaPageState::deltaChip(double current, double previous) const
{
    const double change = current - previous;
    if (!(previous > 0) || std::abs(change) < 0.001)
        return {{QStringLiteral("shown"), false}};
    const bool rising = change > 0;
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("rising"), rising},
            {QStringLiteral("text"), (rising ? u'+' : u'-') + m_rates.formatTivranoPrice(std::abs(change))}};
}

QString TivranoBorsaPageState::spreadText(double sell, double buy) const
{
    if (!(sell > 0) || !(buy > 0) || std::abs(sell - buy) <= 0.001)
        return QString();
    return m_workshop.tr(QStringLiteral("الفارق: "), QStringLiteral("Spread: ")) +
           m_rates.formatTivranoPrice(std::abs(sell - buy));
}

QVariantList TivranoBorsaPageState::cards() const
{
    const bool arabic = m_workshop.isArabicLanguage();
    QVariantList list;
    for (const TivranoBorsaQuote& quote : quotes()) {
        const qint64 date = quote.newestDateMs();
        list.append(QVariantMap{
            {QStringLiteral("name"), quote.localizedName(arabic)},
            {QStringLiteral("dateText"),
             date < 1 ? QStringLiteral("-") : m_workshop.formatDateTimeWithClockFromMillis(date)},
            {QStringLiteral("isClosed"), quote.isClosed},
            {QStringLiteral("statusText"), quote.isClosed ? m_workshop.tr(QStringLiteral("مغلق"), QStringLiteral("Closed"))
                                                          : m_workshop.tr(QStringLiteral("مفتوح"), QStringLiteral("Open"))},
            {QStringLiteral("sellText"), m_rates.formatTivranoPrice(quote.lastSell)},
            {QStringLiteral("buyText"), m_rates.formatTivranoPrice(quote.lastBuy)},
            {QStringLiteral("sellDelta"), deltaChip(quote.lastSell, quote.previousSell)},
            {QStringLiteral("buyDelta"), deltaChip(quote.lastBuy, quote.previousBuy)},
            {QStringLiteral("spreadText"), spreadText(quote.lastSell, quote.lastBuy)},
        });
    }
    return list;
}
