// The cashier sale of RetailSales: its receipt number, drawn against the numbers the loaded
// sales carry, the one transaction that records it, and the sale figures the cashier shows.

#include "retail/retail_sales.h"

#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/store_error.h"
#include "platform/clock.h"
#include "promotions/engine/coupon_usage.h"
#include "retail/engine/retail_sale_figures.h"
#include "retail/engine/retail_sale_totals.h"
#include "retail/retail_events.h"
#include "retail/retail_writes.h"

#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr qint64 kMaxCartQuantity = 999'999;
constexpr qint64 kReceiptSpace = 99'999'999;  // numbers 00000000..99999999 are drawn; the counter runs 1..99999999
constexpr int kRandomDraws = 5000;
constexpr double kPaidEpsilon = 0.001;
// The numbers taken since the sorted list was last merged, at most.
constexpr size_t kRecentReceipts = 256;

using OperationSupport::BusyScope;
using OperationSupport::describe;

QString receiptText(qint64 number)
{
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

// The number a stored receipt text stands for when, trimmed, it is eight digits: the only
// texts a drawn number (always eight digits) can be equal to.
std::optional<quint32> receiptNumberOf(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.size() != 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + quint32(c.unicode() - u'0');
    }
    return value;
}

// Sorts numbers below 10^8 (27 bits) by their digits in base 512, lowest first: three
// passes over the numbers, where a comparison sort of the first sale's 200,000 receipts took
// most of that sale.
void sortReceiptNumbers(std::vector<quint32>& numbers)
{
    constexpr int kBits = 9;
    constexpr quint32 kBuckets = 1u << kBits;
    // The passes swap the two lists, so the sorted numbers may end in this one: it keeps the
    // room the caller gave the numbers.
    std::vector<quint32> other;
    other.reserve(numbers.capacity());
    other.resize(numbers.size());
    for (int shift = 0; shift < 27; shift += kBits) {
        std::array<size_t, kBuckets + 1> starts{};
        for (quint32 n : numbers)
            ++starts[((n >> shift) & (kBuckets - 1)) + 1];
        for (quint32 b = 0; b < kBuckets; ++b)
            starts[b + 1] += starts[b];
        for (quint32 n : numbers)
            other[starts[(n >> shift) & (kBuckets - 1)]++] = n;
        numbers.swap(other);
    }
}

} // namespace

const std::vector<quint32>& RetailSales::takenReceiptNumbers() const
{
    if (!m_takenReceipts) {
        // Only numbers of eight digits can meet a drawn one, so they are kept as numbers:
        // reading 200,000 sales this way costs a fraction of hashing their texts.
        // With room for the sales to come: a list of exactly the numbers read would double at
        // the first sale, holding twice the numbers for good.
        const size_t sales = m_workshop.lists().retail().retailSales().size();
        std::vector<quint32> taken;
        taken.reserve(sales + sales / 16 + 16);
        for (const RetailSaleModel& sale : m_workshop.lists().retail().retailSales()) {
            if (const auto number = receiptNumberOf(sale.receiptNo.view()))
                taken.push_back(*number);
        }
        sortReceiptNumbers(taken);
        m_takenReceipts = std::move(taken);
        m_recentReceipts.clear();
    }
    mergeRecentReceipts();
    return *m_takenReceipts;
}

void RetailSales::mergeRecentReceipts() const
{
    if (m_recentReceipts.empty() || !m_takenReceipts)
        return;
    const auto middle = m_takenReceipts->insert(m_takenReceipts->end(), m_recentReceipts.begin(), m_recentReceipts.end());
    std::inplace_merge(m_takenReceipts->begin(), middle, m_takenReceipts->end());
    m_recentReceipts.clear();
}

void RetailSales::noteTakenReceipt(quint32 number) const
{
    if (std::binary_search(m_takenReceipts->begin(), m_takenReceipts->end(), number))
        return;
    // Put into the few numbers taken since the list was last merged: a number put straight
    // into the sorted list moved half of its 200,000 numbers at every sale.
    const auto at = std::lower_bound(m_recentReceipts.begin(), m_recentReceipts.end(), number);
    if (at != m_recentReceipts.end() && *at == number)
        return;
    m_recentReceipts.insert(at, number);
    if (m_recentReceipts.size() >= kRecentReceipts)
        mergeRecentReceipts();
}

bool RetailSales::patchTakenReceipts() const
{
    if (!m_takenReceipts)
        return true;
    const std::optional<ListPatch>& log = m_workshop.lists().retail().retailSalesModel()->lastPatch();
    // A sale taken out leaves its number taken, which only narrows the draw; a changed one
    // could carry a new number, so it is read again with all the others.
    if (!log || !log->changed.empty())
        return false;
    const auto& sales = m_workshop.lists().retail().retailSales();
    for (size_t position : log->inserted) {
        if (position >= sales.size())
            return false;
        if (const auto number = receiptNumberOf(sales[position].receiptNo.view()))
            noteTakenReceipt(*number);
    }
    return true;
}

void RetailSales::prepareFirstSale() const
{
    takenReceiptNumbers();
    try {
        m_workshop.db().cashier().prepareSaleStatements();
    } catch (const std::exception& e) {
        // The sale prepares them itself then, and reports what fails.
        qWarning().noquote() << "The statements of a sale could not be prepared ahead:" << e.what();
    }
}

bool RetailSales::isReceiptTaken(qint64 number) const
{
    if (!m_takenReceipts)
        takenReceiptNumbers();
    const std::vector<quint32>& taken = *m_takenReceipts;
    return std::binary_search(taken.begin(), taken.end(), quint32(number))
           || std::binary_search(m_recentReceipts.begin(), m_recentReceipts.end(), quint32(number));
}

QString RetailSales::drawRetailSaleReceiptNo(std::optional<qint64>& counter) const
{
    for (int i = 0; i < kRandomDraws; ++i) {
        const qint64 candidate = qint64(m_random(quint32(kReceiptSpace + 1)));
        if (!isReceiptTaken(candidate))
            return receiptText(candidate);
    }
    qint64 sequence = m_workshop.plain().retailSaleReceiptSequence;
    for (qint64 i = 0; i < kReceiptSpace; ++i) {
        sequence = (sequence % kReceiptSpace) + 1;
        if (!isReceiptTaken(sequence)) {
            counter = sequence;
            return receiptText(sequence);
        }
    }
    throw std::runtime_error("Unable to generate unique retail sale receipt no");
}

QString RetailSales::generateRetailSaleReceiptNo()
{
    std::optional<qint64> counter;
    const QString number = drawRetailSaleReceiptNo(counter);
    if (counter && !m_workshop.saveSetting(Setting::retailSaleReceiptSequence, *counter))
        throw std::runtime_error("Unable to store the retail sale receipt counter");
    return number;
}

std::optional<RetailSaleModel> RetailSales::createRetailSale(const QString& customerName, const QString& customerPhone,
                                                                  const QString& note, const RetailCartQuantities& cart,
                                                                  double discountArg, double paidArg,
                                                                  const std::optional<DiscountCouponModel>& coupon)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString noticeTitle = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));

    RetailCartQuantities quantities;
    for (const auto& [productId, quantity] : cart) {
        if (productId <= 0 || quantity <= 0)
            continue;
        const auto same = std::find_if(quantities.begin(), quantities.end(), [&](const auto& e) { return e.first == productId; });
        const qint64 clamped = std::clamp<qint64>(quantity, 1, kMaxCartQuantity);
        // Lines of one product add up and are checked against its stock as a whole.
        if (same != quantities.end())
            same->second += clamped;
        else
            quantities.emplace_back(productId, clamped);
    }
    if (quantities.empty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("أضف منتجاً واحداً على الأقل لإتمام عملية البيع"),
                                            QStringLiteral("Add at least one product to complete the sale")));
        return std::nullopt;
    }

    const qint64 saleTime = Clock::instance().nowMs();
    const auto& products = m_workshop.lists().retail().retailProducts();
    std::vector<const RetailProductModel*> found;
    for (const auto& [productId, quantity] : quantities) {
        const auto it = std::find_if(products.begin(), products.end(), [id = productId](const RetailProductModel& p) { return p.id == id; });
        if (it == products.end()) {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("منتج غير موجود في المخزون"), QStringLiteral("Product not found in stock")));
            return std::nullopt;
        }
        if (it->quantity < quantity) {
            const QString quoted = QStringLiteral("\"%1\"").arg(it->name);
            m_workshop.showSnack(noticeTitle, tr(QStringLiteral("الكمية غير كافية للمنتج ") + quoted,
                                                 QStringLiteral("Insufficient stock for ") + quoted));
            return std::nullopt;
        }
        found.push_back(&*it);
    }

    std::vector<RetailSaleTotals::CartLine> cartLines;
    cartLines.reserve(quantities.size());
    for (size_t i = 0; i < quantities.size(); ++i)
        cartLines.push_back({found[i], quantities[i].second});
    // The figures the cashier showed, by the same rule.
    const RetailSaleTotals::Totals totals = RetailSaleTotals::saleTotals(cartLines, discountArg, paidArg, saleTime);
    const std::vector<RetailSaleItemModel>& lines = totals.lines;
    if (lines.empty() || totals.itemsCount <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تجهيز عناصر البيع"), QStringLiteral("Could not prepare sale items")));
        return std::nullopt;
    }
    for (const RetailSaleItemModel& line : lines) {
        if (OperationSupport::refuseUnstorableMoney(m_workshop, {line.lineTotal, line.lineCost, line.lineProfit}))
            return std::nullopt;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {totals.subtotal, totals.costTotal, discountArg, paidArg}))
        return std::nullopt;
    const double total = totals.total;
    const double paid = totals.paid;

    const QString phone = m_workshop.regional()->normalizePhoneNumber(customerPhone);
    QString name = customerName.trimmed();
    if (!phone.isEmpty() && name.isEmpty()) {
        for (const CustomerModel& c : m_workshop.lists().tickets().customers()) {
            if (c.phone.trimmed() == phone) {
                name = c.name.trimmed();
                break;
            }
        }
        if (name.isEmpty())
            name = tr(QStringLiteral("عميل مشتريات"), QStringLiteral("Retail Customer"));
    }
    if (!(paid >= total - kPaidEpsilon || !name.isEmpty() || !phone.isEmpty())) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("البيع الآجل يحتاج اسم العميل أو رقم الهاتف"),
                                            QStringLiteral("Credit sale needs a customer name or phone number")));
        return std::nullopt;
    }

    BusyScope busy(m_workshop);
    RetailSaleModel sale;
    // The applied coupon's use and the data version ride in the sale's own commit, so the
    // sale is never on disk without them.
    WriteAlongside alongside;
    if (coupon && !spendCouponAlongside(m_workshop, *coupon, saleTime, alongside))
        return std::nullopt;
    // A number the counter gave steps the counter in the sale's commit: a refused sale leaves
    // it where it was.
    std::optional<qint64> counter;
    try {
        sale.receiptNo = drawRetailSaleReceiptNo(counter);
        if (counter) {
            const SettingChange step = m_workshop.settingChange(Setting::retailSaleReceiptSequence, *counter);
            alongside.counters.emplace_back(step.key, step.text());
        }
        sale.customerName = name;
        sale.customerPhone = phone;
        sale.itemsCount = totals.itemsCount;
        sale.subtotal = totals.subtotal;
        sale.discount = totals.discount;
        sale.total = total;
        sale.paidAmount = paid;
        sale.costTotal = totals.costTotal;
        sale.profit = totals.profit;
        sale.note = note.trimmed();
        sale.createdAt = saleTime;
        // The customer is written inside the same transaction: a sale is never kept without
        // the customer its debt belongs to.
        sale.id = OperationSupport::VersionedWrite::run(m_workshop, saleTime, "a retail sale", [&] {
            return m_workshop.db().cashier().insertRetailSaleAndConsumeStock(lines, sale, &alongside);
        });
    } catch (const std::exception& e) {
        const QString code = describe(e);
        qWarning().noquote() << "Retail sale refused:" << code;
        if (code == u"RETAIL_STOCK_INSUFFICIENT")
            m_workshop.showSnack(noticeTitle, tr(QStringLiteral("المخزون غير كافٍ لإتمام العملية"),
                                                 QStringLiteral("Not enough stock to complete this sale")));
        else if (code == u"RETAIL_PRODUCT_NOT_FOUND")
            m_workshop.showSnack(noticeTitle, tr(QStringLiteral("أحد المنتجات لم يعد موجوداً في المخزون"),
                                                 QStringLiteral("One of the products is no longer in stock list")));
        else if (code == kCouponNotUsableCode && dynamic_cast<const StoreError*>(&e))
            refuseCouponSpentMeanwhile(m_workshop);  // its last use was spent meanwhile
        else if (const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code))
            m_workshop.showSnack(errorTitle, *common);
        else
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر إتمام عملية البيع"), QStringLiteral("Failed to complete sale"))
                                                 + QStringLiteral(": ") + code);
        return std::nullopt;
    }
    if (counter)
        m_workshop.plain().retailSaleReceiptSequence = *counter;
    if (m_takenReceipts) {
        if (const auto number = receiptNumberOf(sale.receiptNo.view()))
            noteTakenReceipt(*number);
    }

    // Committed: from here on a failing step is told on its own and the sale still comes
    // back, so the cashier clears its cart and a retry cannot sell twice.
    QStringList notices;
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after a retail sale failed:" << e.what();
        notices << tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data")) + QStringLiteral(": ")
                       + describe(e);
    }
    m_events.catalogueChanged.notify();
    const QString done = tr(QStringLiteral("تم البيع بنجاح • رقم الوصل: "), QStringLiteral("Sale completed successfully • Receipt: "))
                         + sale.receiptNo;
    if (notices.isEmpty())
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), done, false);
    else
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             done + QStringLiteral("\n") + notices.join(QStringLiteral("\n")));
    return sale;
}

qint64 RetailSales::soldUnitsForRetailProduct(std::optional<qint64> productId) const
{
    if (!productId)
        return 0;
    if (!m_soldUnits) {
        // Summed without the floor at zero, so that later lines and returns can be added to
        // it; the floor is applied when read, as soldUnitsByProduct applies it to the sums.
        QHash<qint64, qint64> units;
        for (const RetailSaleItemModel& i : m_workshop.lists().retail().retailSaleItems())
            units[i.productId] += i.quantity;
        for (const RetailSaleReturnItemModel& r : m_workshop.lists().retail().retailSaleReturnItems())
            units[r.productId] -= r.quantity;
        m_soldUnits = std::move(units);
    }
    return std::max<qint64>(0, m_soldUnits->value(*productId, 0));
}

// Each period's sales are the newest run of the sales list (kept newest first), and their
// returns come from the sums the reloads keep: no figure walks every sale, and a write adds
// the shares of the sales it touched to those kept.
RetailSales::PeriodFigures RetailSales::todayRetailFigures() const
{
    const RetailSaleFigures::Period period = RetailSaleFigures::keptPeriod(m_today, Clock::instance().nowMs(), &RetailSaleFigures::todayBounds);
    const PeriodShares& shares = periodShares(m_todayShares, period);
    return {shares.revenueSum(), shares.profitSum()};
}

RetailSales::PeriodFigures RetailSales::monthRetailFigures() const
{
    const RetailSaleFigures::Period period = RetailSaleFigures::keptPeriod(m_month, Clock::instance().nowMs(), &RetailSaleFigures::monthBounds);
    const PeriodShares& shares = periodShares(m_monthShares, period);
    return {shares.revenueSum(), shares.profitSum()};
}

RetailSales::RetailSales(WorkshopController& workshop, RetailEvents& events)
    : m_workshop(workshop), m_events(events),
      m_random([](quint32 bound) { return QRandomGenerator::system()->bounded(bound); })
{
}

void RetailSales::tablesReloaded(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("retail_sales")) && !patchTakenReceipts())
        m_takenReceipts.reset();
    // A sale or a return puts a few rows in: the indexes over the sales take those rows
    // instead of walking every sale again.
    patchSaleReads(tables);
    // After the indexes and the return sums, which the shares are worked out from.
    const bool sales = tables.contains(QStringLiteral("retail_sales"));
    const bool returns = tables.contains(QStringLiteral("retail_sale_returns"));
    for (std::optional<PeriodShares>* kept : {&m_todayShares, &m_monthShares})
        if (*kept && (sales || returns) && !patchPeriodShares(**kept, sales, returns))
            kept->reset();
}

void RetailSales::invalidate()
{
    m_takenReceipts.reset();
    m_soldUnits.reset();
    m_saleIndex.reset();
    m_returnedBySaleLine.reset();
    m_returnSums.reset();
    m_returnsBySale.reset();
    m_saleProfits.reset();
    m_todayShares.reset();
    m_monthShares.reset();
}

QString RetailSales::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

QString RetailSales::reloadAfterWrite(const char* what)
{
    return RetailWrites::reloadAfterWrite(m_workshop, what);
}

void RetailSales::showDone(const QString& message, const QString& reloadFailure)
{
    RetailWrites::showDone(m_workshop, message, reloadFailure);
}
