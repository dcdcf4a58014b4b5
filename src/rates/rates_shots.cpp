// The quotes page and its calculator, over quotes put on screen as a load
// would leave them. No picture reaches the quote service: the tool's quotes have no address,
// so a load the page starts fails at once.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "rates/rates_operations.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

namespace {

const char* const kQuotesPage = "qrc:/Korvanta/Rates/TivranoBorsaPage.qml";

RatesOperations::QuoteList sixMarkets()
{
    const qint64 last = QDateTime(QDate(2026, 3, 14), QTime(10, 15)).toMSecsSinceEpoch();
    const qint64 previous = last - 3'600'000;
    const auto market = [&](const char* id, const char* ar, const char* en, bool closed, int index, double sell,
                            double buy, double previousSell, double previousBuy) {
        TivranoBorsaQuote q;
        q.id = QString::fromLatin1(id);
        q.nameAr = QString::fromUtf8(ar);
        q.nameEn = QString::fromUtf8(en);
        q.isClosed = closed;
        q.priceIndex = index;
        q.lastSell = sell;
        q.lastBuy = buy;
        q.previousSell = previousSell;
        q.previousBuy = previousBuy;
        q.lastDateMs = last;
        q.previousDateMs = previous;
        return q;
    };
    return {
        market("baghdad", "بورصة بغداد", "Baghdad", false, 1, 1480, 1470, 1475, 1470),
        market("erbil", "بورصة أربيل", "Erbil", false, 2, 1482, 1472, 1485, 1470),
        market("basra", "بورصة البصرة", "Basra", true, 3, 1478, 1468, 1478, 1468),
        market("sulaymaniyah", "بورصة السليمانية", "Sulaymaniyah", false, 4, 1481, 1471, 1480, 1470),
        market("mosul", "بورصة الموصل", "Mosul", true, 5, 1479, 1469, 1479, 1469),
        market("najaf", "بورصة النجف", "Najaf", false, 6, 0, 1470, 0, 0),
    };
}

// Iraq, the section switched on or off, and the quotes on screen (none: a load the page starts
// fails at once).
std::function<void(WorkshopController&)> quotesState(const char* country, bool enabled, bool withQuotes)
{
    return [=](WorkshopController& w) {
        answered(w);
        w.saveSetting(Setting::countryCode, QString::fromLatin1(country));
        w.saveSetting(Setting::tivranoSectionEnabledRemote, enabled);
        if (RatesOperations* rates = RatesOperations::qmlInstance()) {
            rates->showQuotes(withQuotes ? sixMarkets() : RatesOperations::QuoteList());
            rates->setTivranoQuotesError(QString());
            rates->setIsLoadingTivranoQuotes(false);
        }
    };
}

void openCalculator(QObject& root)
{
    if (QObject* page = findNamed(&root, u"tivranoBorsaPage"))
        QMetaObject::invokeMethod(page, "openCalculator");
}

} // namespace

std::vector<ShotPage> ratesShots()
{
    return {
        // In the shell's pane, as the sidebar opens it.
        {"TivranoQuotes", kRoot, quotesState("IQ", true, true), {1366, 900}, 300, false, nullptr, 0, openPane("tivrano")},
        // A page of its own, in each state without quotes.
        {"TivranoNotIraq", kQuotesPage, quotesState("DE", true, false), {1024}, 300},
        {"TivranoSwitchedOff", kQuotesPage, quotesState("IQ", false, false), {1024}, 300},
        {"TivranoFailed", kQuotesPage, quotesState("IQ", true, false), {1024}, 900},
        {"TivranoCalculator", kQuotesPage, quotesState("IQ", true, true), {1024, 760}, 300, false, nullptr, 0, openCalculator},
    };
}
