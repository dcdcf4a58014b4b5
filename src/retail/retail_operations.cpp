#include "retail/retail_operations.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/retail_stock.h"
#include "data/retail_stock_store.h"
#include "data/spare_part_store.h"
#include "data/store_error.h"
#include "inventory/product_location_rules.h"
#include "inventory/stock_codes.h"
#include "platform/clock.h"
#include "promotions/engine/coupon_engine.h"
#include "promotions/engine/coupon_usage.h"
#include "retail/engine/retail_sale_figures.h"
#include "retail/engine/retail_sale_totals.h"
#include "retail/engine/scan_feedback.h"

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
    std::vector<quint32> other(numbers.size());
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

RetailOperations::RetailOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop),
      m_random([](quint32 bound) { return QRandomGenerator::system()->bounded(bound); })
{
    // The engine's rules over the loaded coupons; the controller's phone rule matches them.
    m_couponHooks.bestDiscountCouponOffer = [this](const QString& phone, const QSet<qint64>& ignored,
                                                   const QString& target, double amount) -> std::optional<RetailCouponOffer> {
        auto normalize = [this](const QString& p) { return m_workshop.normalizePhoneNumber(p); };
        const auto offer = ::bestDiscountCouponOffer(m_workshop.discountCoupons(), normalize(phone), ignored, target,
                                                     amount, Clock::instance().nowMs(), normalize);
        if (!offer)
            return std::nullopt;
        return RetailCouponOffer{offer->coupon, offer->amount, offer->discount};
    };
    m_couponHooks.discountAmountForCoupon = [](const DiscountCouponModel& coupon, double amount) {
        return ::discountAmountForCoupon(coupon, amount);
    };
    // Each derived read goes stale with its own tables only: a sale changes the products'
    // stock, its lines and the sales, but a search index need not count sold units again.
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        const bool products = tables.contains(QStringLiteral("retail_products")) || tables.contains(QStringLiteral("product_locations"));
        const bool sales = tables.contains(QStringLiteral("retail_sales"));
        const bool lines = tables.contains(QStringLiteral("retail_sale_items")) || tables.contains(QStringLiteral("retail_sale_return_items"));
        // A sale changes the stock of a few products: the catalog follows those rows.
        if (products && (tables.contains(QStringLiteral("product_locations")) || !patchCatalog()))
            m_catalog.reset();
        if (sales && !patchTakenReceipts())
            m_takenReceipts.reset();
        const bool returns = tables.contains(QStringLiteral("retail_sale_returns"));
        // A sale or a return puts a few rows in: the indexes over the sales take those rows
        // instead of walking every sale again.
        patchSaleReads(tables);
        if (products || sales || lines || returns)
            Q_EMIT catalogChanged();
    });
    connect(&m_workshop, &WorkshopController::appLanguageChanged, this, &RetailOperations::invalidate);
}

RetailOperations::~RetailOperations() = default;

void RetailOperations::setQmlInstance(RetailOperations* operations)
{
    QmlSingletonSlot<RetailOperations>::install(operations);
}

RetailOperations* RetailOperations::qmlInstance()
{
    return QmlSingletonSlot<RetailOperations>::installed();
}

RetailOperations* RetailOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<RetailOperations>::forEngine("RetailOps");
}

QString RetailOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

void RetailOperations::notAvailable() const
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

void RetailOperations::invalidate()
{
    m_catalog.reset();
    m_takenReceipts.reset();
    m_soldUnits.reset();
    m_saleIndex.reset();
    m_returnedBySaleLine.reset();
    m_returnSums.reset();
    m_saleProfits.reset();
    Q_EMIT catalogChanged();
}

const std::vector<quint32>& RetailOperations::takenReceiptNumbers() const
{
    if (!m_takenReceipts) {
        // Only numbers of eight digits can meet a drawn one, so they are kept as numbers:
        // reading 200,000 sales this way costs a fraction of hashing their texts.
        std::vector<quint32> taken;
        taken.reserve(m_workshop.retailSales().size());
        for (const RetailSaleModel& sale : m_workshop.retailSales()) {
            if (const auto number = receiptNumberOf(sale.receiptNo.view()))
                taken.push_back(*number);
        }
        sortReceiptNumbers(taken);
        m_takenReceipts = std::move(taken);
    }
    return *m_takenReceipts;
}

bool RetailOperations::patchTakenReceipts() const
{
    if (!m_takenReceipts)
        return true;
    const std::optional<ListPatch>& log = m_workshop.retailSalesModel()->lastPatch();
    // A sale taken out leaves its number taken, which only narrows the draw; a changed one
    // could carry a new number, so it is read again with all the others.
    if (!log || !log->changed.empty())
        return false;
    const auto& sales = m_workshop.retailSales();
    for (size_t position : log->inserted) {
        if (position >= sales.size())
            return false;
        if (const auto number = receiptNumberOf(sales[position].receiptNo.view())) {
            const auto at = std::lower_bound(m_takenReceipts->begin(), m_takenReceipts->end(), *number);
            if (at == m_takenReceipts->end() || *at != *number)
                m_takenReceipts->insert(at, *number);
        }
    }
    return true;
}

bool RetailOperations::isReceiptTaken(qint64 number) const
{
    const std::vector<quint32>& taken = takenReceiptNumbers();
    return std::binary_search(taken.begin(), taken.end(), quint32(number));
}

QString RetailOperations::drawRetailSaleReceiptNo(std::optional<qint64>& counter) const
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

QString RetailOperations::generateRetailSaleReceiptNo()
{
    std::optional<qint64> counter;
    const QString number = drawRetailSaleReceiptNo(counter);
    if (counter && !m_workshop.saveSetting(Setting::retailSaleReceiptSequence, *counter))
        throw std::runtime_error("Unable to store the retail sale receipt counter");
    return number;
}

std::optional<RetailSaleModel> RetailOperations::createRetailSale(const QString& customerName, const QString& customerPhone,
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
    const auto& products = m_workshop.retailProducts();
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

    const QString phone = m_workshop.normalizePhoneNumber(customerPhone);
    QString name = customerName.trimmed();
    if (!phone.isEmpty() && name.isEmpty()) {
        for (const CustomerModel& c : m_workshop.customers()) {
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
            return m_workshop.db().insertRetailSaleAndConsumeStock(lines, sale, &alongside);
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
        if (const auto number = receiptNumberOf(sale.receiptNo.view())) {
            const auto at = std::lower_bound(m_takenReceipts->begin(), m_takenReceipts->end(), *number);
            if (at == m_takenReceipts->end() || *at != *number)
                m_takenReceipts->insert(at, *number);
        }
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
    try {
        if (m_hooks.syncWorkshopStoreProfile)
            m_hooks.syncWorkshopStoreProfile(false);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store profile sync after a retail sale failed:" << e.what();
    }
    const QString done = tr(QStringLiteral("تم البيع بنجاح • رقم الوصل: "), QStringLiteral("Sale completed successfully • Receipt: "))
                         + sale.receiptNo;
    if (notices.isEmpty())
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), done, false);
    else
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             done + QStringLiteral("\n") + notices.join(QStringLiteral("\n")));
    return sale;
}

namespace {

// The cashier's list order: lower-cased name, then list position.
template <typename Texts>
struct ByName
{
    const RecordRows<Texts>& texts;
    bool operator()(size_t a, size_t b) const
    {
        const int order = texts[a].lowerName.compare(texts[b].lowerName);
        return order != 0 ? order < 0 : a < b;
    }
};

// The back office order: low stock first, then the most recently updated, then position.
struct ByBackofficeOrder
{
    std::span<const RetailProductModel> products;
    bool operator()(size_t a, size_t b) const
    {
        const bool lowA = RetailSaleFigures::isLowStock(products[a]);
        const bool lowB = RetailSaleFigures::isLowStock(products[b]);
        if (lowA != lowB)
            return lowA;
        if (products[a].updatedAt != products[b].updatedAt)
            return products[a].updatedAt > products[b].updatedAt;
        return a < b;
    }
};

// An order of positions after the list changed: the positions that stay, moved to where
// they are now (their order among themselves holds), then the fresh ones put in their place.
template <typename Less>
void patchOrder(std::vector<size_t>& order, const std::vector<size_t>& after, const std::vector<char>& freshAt,
                const std::vector<size_t>& fresh, const std::function<bool(size_t)>& belongs, Less less)
{
    // In place: the kept positions only ever move towards the front.
    size_t kept = 0;
    for (const size_t before : order) {
        const size_t now = after[before];
        if (now != ListPatch::kRemoved && !freshAt[now])
            order[kept++] = now;
    }
    order.resize(kept);
    for (size_t position : fresh)
        if (belongs(position))
            order.insert(std::lower_bound(order.begin(), order.end(), position, less), position);
}

} // namespace

void RetailOperations::fillCatalogTexts(Catalog& catalog, size_t position) const
{
    const RetailProductModel& p = m_workshop.retailProducts()[position];
    const QString noLocation = m_workshop.tr(QStringLiteral("بدون موقع"), QStringLiteral("No location"));
    const QString label = ::productLocationLabel(m_workshop.productLocations(), p.locationId, noLocation);
    Catalog::Texts& texts = catalog.texts.at(position);
    texts.search = QStringList{p.name, p.sku, p.category, label}.join(QLatin1Char(' ')).toLower();
    texts.backoffice = texts.search + QLatin1Char(' ') + p.note.toLower();
    texts.lowerName = p.name.toLower();
}

void RetailOperations::ensureCatalog() const
{
    if (m_catalog)
        return;
    Catalog catalog;
    const auto& products = m_workshop.retailProducts();
    catalog.codes.rebuild(products);
    catalog.texts.reserve(products.size(), 16);
    for (size_t i = 0; i < products.size(); ++i)
        catalog.texts.emplace_back();
    for (size_t i = 0; i < products.size(); ++i) {
        fillCatalogTexts(catalog, i);
        if (products[i].quantity >= 1)
            catalog.inStockByName.push_back(i);
        else
            catalog.outOfStockByName.push_back(i);
    }
    std::sort(catalog.inStockByName.begin(), catalog.inStockByName.end(), ByName<Catalog::Texts>{catalog.texts});
    std::sort(catalog.outOfStockByName.begin(), catalog.outOfStockByName.end(), ByName<Catalog::Texts>{catalog.texts});
    catalog.backofficeOrder.resize(products.size());
    for (size_t i = 0; i < products.size(); ++i)
        catalog.backofficeOrder[i] = i;
    std::sort(catalog.backofficeOrder.begin(), catalog.backofficeOrder.end(), ByBackofficeOrder{products});
    m_catalog = std::move(catalog);
}

bool RetailOperations::patchCatalog() const
{
    if (!m_catalog)
        return true;
    const std::optional<ListPatch>& log = m_workshop.retailProductsModel()->lastPatch();
    const auto& products = m_workshop.retailProducts();
    if (!log || log->sizeBefore != m_catalog->texts.size())
        return false;
    const std::vector<size_t> after = log->positionsAfter();
    // The rows written: changed in place, or put in (new or moved).
    std::vector<size_t> fresh = log->inserted;
    std::vector<size_t> gone = log->removed;
    for (size_t before : log->changed) {
        fresh.push_back(after[before]);
        gone.push_back(before);
    }
    std::sort(fresh.begin(), fresh.end());
    std::vector<char> freshAt(products.size(), 0);  // bytes, not bits: read once per row of both orders
    for (size_t position : fresh) {
        if (position >= products.size())
            return false;
        freshAt[position] = 1;
    }
    Catalog& catalog = *m_catalog;
    if (!catalog.codes.patch(products, after, gone, fresh))
        return false;
    // The rows taken out, from the back so the positions still to visit stay; then the rows
    // put in, in the order of their places in the list after the patch.
    for (auto it = log->removed.rbegin(); it != log->removed.rend(); ++it) {
        if (*it >= catalog.texts.size())
            return false;
        catalog.texts.erase(*it);
    }
    for (size_t position : log->inserted) {
        if (position > catalog.texts.size())
            return false;
        Catalog::Texts blank;
        catalog.texts.insert(position, &blank, 1);
    }
    if (catalog.texts.size() != products.size())
        return false;
    for (size_t position : fresh)
        fillCatalogTexts(catalog, position);
    patchOrder(catalog.inStockByName, after, freshAt, fresh,
               [&products](size_t position) { return products[position].quantity >= 1; }, ByName<Catalog::Texts>{catalog.texts});
    patchOrder(catalog.outOfStockByName, after, freshAt, fresh,
               [&products](size_t position) { return products[position].quantity < 1; }, ByName<Catalog::Texts>{catalog.texts});
    patchOrder(catalog.backofficeOrder, after, freshAt, fresh, [](size_t) { return true; }, ByBackofficeOrder{products});
    return true;
}

std::optional<size_t> RetailOperations::findProductByCode(const QString& code) const
{
    ensureCatalog();
    return m_catalog->codes.find(code);
}

std::vector<size_t> RetailOperations::cashierProductPositions(const QString& query) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return m_catalog->inStockByName;
    std::vector<size_t> out;
    for (size_t position : m_catalog->inStockByName)
        if (m_catalog->texts[position].search.contains(q))
            out.push_back(position);
    return out;
}

std::vector<size_t> RetailOperations::outOfStockMatches(const QString& query, size_t limit) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    std::vector<size_t> out;
    if (q.isEmpty())
        return out;
    for (size_t position : m_catalog->outOfStockByName) {
        if (out.size() >= limit)
            break;
        if (m_catalog->texts[position].search.contains(q))
            out.push_back(position);
    }
    return out;
}

QString RetailOperations::productLocationLabel(std::optional<qint64> locationId) const
{
    return ::productLocationLabel(m_workshop.productLocations(), locationId,
                                  tr(QStringLiteral("بدون موقع"), QStringLiteral("No location")));
}

qint64 RetailOperations::soldUnitsForRetailProduct(std::optional<qint64> productId) const
{
    if (!productId)
        return 0;
    if (!m_soldUnits) {
        // Summed without the floor at zero, so that later lines and returns can be added to
        // it; the floor is applied when read, as soldUnitsByProduct applies it to the sums.
        QHash<qint64, qint64> units;
        for (const RetailSaleItemModel& i : m_workshop.retailSaleItems())
            units[i.productId] += i.quantity;
        for (const RetailSaleReturnItemModel& r : m_workshop.retailSaleReturnItems())
            units[r.productId] -= r.quantity;
        m_soldUnits = std::move(units);
    }
    return std::max<qint64>(0, m_soldUnits->value(*productId, 0));
}

// Today's sales are the newest run of the sales list (kept newest first), and their returns
// come from the sums the reloads keep: neither figure walks every sale.
double RetailOperations::todayRetailRevenue() const
{
    const auto today = RetailSaleFigures::todayBounds(Clock::instance().nowMs());
    return RetailSaleFigures::retailRevenueBetween(
        RetailSaleFigures::salesCreatedBetween(m_workshop.retailSales(), today.fromMs, today.toMs), returnSumsBySale(),
        today.fromMs, today.toMs);
}

double RetailOperations::todayRetailProfit() const
{
    const auto today = RetailSaleFigures::todayBounds(Clock::instance().nowMs());
    return RetailSaleFigures::retailProfitBetween(
        RetailSaleFigures::salesCreatedBetween(m_workshop.retailSales(), today.fromMs, today.toMs), returnSumsBySale(),
        today.fromMs, today.toMs);
}

void RetailOperations::printRetailSaleReceipt(const RetailSaleModel& sale)
{
    if (!m_hooks.printRetailSaleReceipt) {
        notAvailable();
        return;
    }
    try {
        m_hooks.printRetailSaleReceipt(sale);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Starting the sale receipt print failed:" << e.what();
    }
}

void RetailOperations::openRetailBackofficePage()
{
    Q_EMIT retailBackofficePageRequested();
}

void RetailOperations::printCashierStockShortageReport()
{
    if (!m_hooks.printCashierStockShortageReport) {
        notAvailable();
        return;
    }
    try {
        m_hooks.printCashierStockShortageReport();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Starting the cashier shortage report failed:" << e.what();
    }
}

void RetailOperations::openStockBarcodePrintSheet(const RetailProductModel& product)
{
    if (!m_hooks.openStockBarcodePrintSheet) {
        notAvailable();
        return;
    }
    try {
        m_hooks.openStockBarcodePrintSheet(product);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Opening the barcode label sheet failed:" << e.what();
    }
}

QString RetailOperations::retailCategoriesManagementPageUrl()
{
    if (m_hooks.retailCategoriesManagementPage.isEmpty())
        notAvailable();
    return m_hooks.retailCategoriesManagementPage;
}

void RetailOperations::prepareScanFeedback()
{
    if (m_scanFeedback)
        m_scanFeedback->prepare();
}

void RetailOperations::playScanFeedback()
{
    if (m_scanFeedback)
        m_scanFeedback->play();
}

bool RetailOperations::saveRetailProduct(const RetailProductModel& given, bool writeQuantity)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString name = given.name.trimmed();
    if (name.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المنتج مطلوب"), QStringLiteral("Product name is required")));
        return false;
    }
    if (given.quantity < 0 || given.minQuantity < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية لا يمكن أن تكون سالبة"), QStringLiteral("Quantity cannot be negative")));
        return false;
    }
    // A typed quantity past the stock limit is refused, never held at it; an untouched stock
    // (past the limit after returns) is not written at all.
    if ((writeQuantity && given.quantity > RetailStock::kMaxStockQuantity) || given.minQuantity > RetailStock::kMaxStockQuantity) {
        m_workshop.showSnack(errorTitle, stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); }));
        return false;
    }
    if (given.costPrice < 0 || given.sellPrice < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الأسعار لا يمكن أن تكون سالبة"), QStringLiteral("Prices cannot be negative")));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given.costPrice, given.sellPrice}))
        return false;

    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    RetailProductModel record = given;
    record.name = name;
    record.category = given.category.trimmed();
    record.note = given.note.trimmed();
    record.quantity = given.quantity;
    record.minQuantity = given.minQuantity;
    record.costPrice = roundMoney(given.costPrice);
    record.sellPrice = roundMoney(given.sellPrice);
    record.createdAt = given.createdAt > 0 ? given.createdAt : now;
    record.updatedAt = now;
    record.sku = given.sku.trimmed();
    try {
        // The product, its code counter and the data version in one commit.
        OperationSupport::VersionedWrite versioned(m_workshop, now, "a product save");
        WriteAlongside counter;
        if (record.sku.isEmpty()) {
            const qint64 stored = StockCodes::parseCounter(m_workshop.db().getSettings().value(StockCodes::kRetailSequenceKey));
            const StockCodes::Draw drawn = StockCodes::draw(StockCodes::kRetailPrefix, stored, m_workshop.inventoryItems(),
                                                            m_workshop.retailProducts(), std::nullopt, given.id);
            record.sku = drawn.code;
            counter.counters.emplace_back(StockCodes::kRetailSequenceKey, QString::number(drawn.number));
        }
        if (!record.id) {
            record.id = m_workshop.db().insertRetailProduct(record, &counter);
        } else if (m_workshop.db().updateRetailProductFromForm(record, writeQuantity, &counter) == 0) {
            // The product was deleted while the form was open: nothing was written.
            throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
        }
        versioned.commit();
    } catch (const std::exception& e) {
        const QString code = describe(e);
        qWarning().noquote() << "Saving a retail product failed:" << code;
        const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code);
        const QString why = code == u"RETAIL_PRODUCT_NOT_FOUND"
                                ? tr(QStringLiteral("تعذر العثور على المنتج"), QStringLiteral("Product was not found"))
                                : common.value_or(code);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر حفظ المنتج"), QStringLiteral("Failed to save product"))
                                             + QStringLiteral(": ") + why);
        return false;
    }
    // Written: a later step that fails is its own notice and the form still closes, so a
    // second press cannot add the product twice.
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after a product save failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                             + QStringLiteral(": ") + describe(e));
        return true;
    }
    try {
        if (m_hooks.syncWorkshopStoreProfile)
            m_hooks.syncWorkshopStoreProfile(false);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store profile sync after a product save failed:" << e.what();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث المنتج بنجاح"), QStringLiteral("Product updated successfully"))
                                  : tr(QStringLiteral("تمت إضافة المنتج بنجاح"), QStringLiteral("Product added successfully")),
                         false);
    return true;
}

QString RetailOperations::productCodeOwner(const QString& sku, std::optional<qint64> productId) const
{
    const QString code = sku.trimmed();
    if (code.isEmpty())
        return {};
    for (const RetailProductModel& p : m_workshop.retailProducts())
        if (p.id != productId && p.sku.trimmed() == code)
            return p.name;
    for (const InventoryItemModel& i : m_workshop.inventoryItems())
        if (i.sku.trimmed() == code)
            return i.name;
    return {};
}

std::vector<CategoryUsageProfile> RetailOperations::knownRetailCategories() const
{
    QHash<QString, CategoryUsageProfile> merged;
    std::vector<QString> order;
    for (const CategoryUsageProfile& entry : m_workshop.retailCategoryDirectory()) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        if (!merged.contains(key))
            order.push_back(key);
        CategoryUsageProfile profile = entry;
        profile.name = name;
        merged.insert(key, profile);
    }
    for (const RetailProductModel& p : m_workshop.retailProducts()) {
        const QString name = p.category.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        auto it = merged.find(key);
        if (it == merged.end()) {
            CategoryUsageProfile profile;
            profile.name = name;
            profile.usageCount = 1;
            merged.insert(key, profile);
            order.push_back(key);
        } else {
            it->usageCount += 1;
        }
    }
    std::vector<CategoryUsageProfile> out;
    out.reserve(order.size());
    for (const QString& key : order)
        out.push_back(merged.value(key));
    std::stable_sort(out.begin(), out.end(), [](const CategoryUsageProfile& a, const CategoryUsageProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

// --- the back office --------------------------------------------------------------------

std::vector<size_t> RetailOperations::filteredRetailProductPositions(const QString& query, bool lowOnly) const
{
    ensureCatalog();
    const QString q = query.trimmed().toLower();
    const auto& products = m_workshop.retailProducts();
    std::vector<size_t> out;
    out.reserve(m_catalog->backofficeOrder.size());
    for (size_t position : m_catalog->backofficeOrder) {
        if (lowOnly && !RetailSaleFigures::isLowStock(products[position]))
            break;  // the low ones come first: the rest are not low
        if (q.isEmpty() || m_catalog->texts[position].backoffice.contains(q))
            out.push_back(position);
    }
    return out;
}

std::vector<RetailProductModel> RetailOperations::filteredRetailProducts() const
{
    std::vector<RetailProductModel> out;
    for (size_t position : filteredRetailProductPositions(m_retailProductSearchQuery, m_retailLowStockOnly))
        out.push_back(m_workshop.retailProducts()[position]);
    return out;
}

const RetailProductModel* RetailOperations::retailProductById(std::optional<qint64> id) const
{
    if (!id)
        return nullptr;
    for (const RetailProductModel& p : m_workshop.retailProducts())
        if (p.id == id)
            return &p;
    return nullptr;
}

QString RetailOperations::reloadAfterWrite(const char* what)
{
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after" << what << "failed:" << e.what();
        return tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data")) + QStringLiteral(": ")
               + describe(e);
    }
    return {};
}

void RetailOperations::showDone(const QString& message, const QString& reloadFailure)
{
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")), message, false);
    if (!reloadFailure.isEmpty())
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), reloadFailure);
}

bool RetailOperations::deleteRetailProduct(const RetailProductModel& product)
{
    if (!product.id)
        return false;
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a product deletion");
        RetailStockStore::deleteRetailProductById(m_workshop.db(), *product.id);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a retail product failed:" << describe(e);
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف المنتج"), QStringLiteral("Failed to delete product")) + QStringLiteral(": ")
                                 + describe(e));
        return false;
    }
    // Deleted: a later step that fails is its own notice.
    const QString reloadFailure = reloadAfterWrite("a product deletion");
    try {
        if (m_hooks.syncWorkshopStoreProfile)
            m_hooks.syncWorkshopStoreProfile(false);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store profile sync after a product deletion failed:" << e.what();
    }
    showDone(tr(QStringLiteral("تم حذف المنتج من المخزون"), QStringLiteral("Product deleted from stock")), reloadFailure);
    return true;
}

bool RetailOperations::addRetailSupplierPurchase(qint64 productId, qint64 quantity, double unitCost, const QString& supplierName,
                                                 const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                                                 qint64 purchasedAtMs)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString supplier = supplierName.trimmed();
    if (supplier.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    if (quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"), QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    if (unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"), QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {unitCost, unitCost * double(quantity)}))
        return false;
    const RetailProductModel* product = retailProductById(productId);
    const QString notFound = tr(QStringLiteral("تعذر العثور على المنتج"), QStringLiteral("Product was not found"));
    if (!product) {
        m_workshop.showSnack(errorTitle, notFound);
        return false;
    }
    // Refused rather than held at the limit, as a spare-part purchase is: a clamp would drop
    // units the row says were bought.
    const QString overLimit = tr(QStringLiteral("الكمية بعد الشراء تتجاوز الحد الأعلى للمخزون 9,999,999"),
                                 QStringLiteral("Stock after this purchase would exceed 9,999,999"));
    if (quantity > RetailStock::kMaxStockQuantity - std::max<qint64>(0, product->quantity)) {
        m_workshop.showSnack(errorTitle, overLimit);
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    RetailSupplierPurchaseModel purchase;
    purchase.productId = productId;
    purchase.productName = product->name;
    purchase.supplierName = supplier;
    purchase.supplierPhone = supplierPhone.trimmed();
    purchase.invoiceNo = invoiceNo.trimmed();
    purchase.note = note.trimmed();
    purchase.quantity = quantity;
    purchase.unitCost = roundMoney(unitCost);
    purchase.purchasedAt = purchasedAtMs < 1 ? now : purchasedAtMs;
    purchase.createdAt = now;

    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "a supplier purchase");
        RetailStockStore::insertRetailSupplierPurchaseAndRestock(m_workshop.db(), purchase);
        versioned.commit();
    } catch (const std::exception& e) {
        const QString code = describe(e);
        qWarning().noquote() << "Recording a retail supplier purchase failed:" << code;
        const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code);
        m_workshop.showSnack(errorTitle, code == u"RETAIL_PRODUCT_NOT_FOUND" ? notFound
                                         : code == u"RETAIL_STOCK_LIMIT"      ? overLimit
                                         : common                             ? *common
                                                  : tr(QStringLiteral("تعذر تسجيل عملية التوريد"), QStringLiteral("Failed to record supply"))
                                                        + QStringLiteral(": ") + code);
        return false;
    }
    // Written: a retry after a failed reload would add the stock twice, so it stays done.
    const QString reloadFailure = reloadAfterWrite("a supplier purchase");
    const QString quoted = QStringLiteral("\"%1\"").arg(purchase.productName);
    showDone(tr(QStringLiteral("تم تسجيل توريد %1 من %2 بنجاح"), QStringLiteral("Supply of %1 for %2 recorded successfully"))
                 .arg(QString::number(purchase.quantity), quoted),
             reloadFailure);
    return true;
}

std::vector<RetailSupplierPurchaseModel> RetailOperations::purchasesForRetailProduct(std::optional<qint64> productId) const
{
    std::vector<RetailSupplierPurchaseModel> out;
    if (!productId)
        return out;
    for (const RetailSupplierPurchaseModel& p : m_workshop.retailSupplierPurchases())
        if (p.productId == *productId)
            out.push_back(p);
    return RetailSaleFigures::recentRetailSupplierPurchases(out);
}

bool RetailOperations::canOpenPurchaseForm() const
{
    if (!m_workshop.retailProducts().empty())
        return true;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("أضف منتجاً أولاً قبل تسجيل شراء"), QStringLiteral("Add a product first before recording purchase")),
                         false);
    return false;
}

std::vector<InventorySupplierProfile> RetailOperations::knownRetailSuppliers() const
{
    QHash<QString, InventorySupplierProfile> merged;
    std::vector<QString> order;
    const auto add = [&](const QString& rawName, const QString& rawPhone, qint64 count) {
        const QString name = rawName.trimmed();
        if (name.isEmpty())
            return;
        const QString phone = rawPhone.trimmed();
        const QString key = name.toLower();
        auto it = merged.find(key);
        if (it == merged.end()) {
            InventorySupplierProfile entry;
            entry.name = name;
            entry.phone = phone;
            entry.usageCount = count;
            merged.insert(key, entry);
            order.push_back(key);
            return;
        }
        if (it->phone.isEmpty())
            it->phone = phone;
        it->usageCount += count;
    };
    for (const InventorySupplierProfile& saved : m_workshop.retailSupplierDirectory())
        add(saved.name, saved.phone, saved.usageCount);
    for (const RetailSupplierPurchaseModel& p : m_workshop.retailSupplierPurchases())
        add(p.supplierName, p.supplierPhone, 1);
    std::vector<InventorySupplierProfile> out;
    out.reserve(order.size());
    for (const QString& key : order)
        out.push_back(merged.value(key));
    std::stable_sort(out.begin(), out.end(), [](const InventorySupplierProfile& a, const InventorySupplierProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

bool RetailOperations::addRetailSupplierProfile(const QString& name, const QString& phone)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier change");
        SparePartStore::upsertSupplierDirectory(m_workshop.db(), trimmed, m_workshop.normalizePhoneNumber(phone),
                                                QStringLiteral("retail"));
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Saving a retail supplier failed:" << describe(e);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث المورد"), QStringLiteral("Failed to update supplier"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier change");
    showDone(tr(QStringLiteral("تم تحديث بيانات المورد بنجاح"), QStringLiteral("Supplier profile updated successfully")),
             reloadFailure);
    return true;
}

bool RetailOperations::saveRetailSupplierProfile(const QString& newName, const QString& phone, const QString& currentName)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (newName.trimmed().isEmpty() || currentName.trimmed().isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد الحالي والجديد مطلوبان"),
                                            QStringLiteral("Current and new supplier names are required")));
        return false;
    }
    BusyScope busy(m_workshop);
    qint64 changed = 0;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier change");
        changed = RetailStockStore::renameRetailSupplier(m_workshop.db(), newName, m_workshop.normalizePhoneNumber(phone), currentName);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Renaming a retail supplier failed:" << describe(e);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث المورد"), QStringLiteral("Failed to update supplier"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier change");
    showDone(changed < 1 ? tr(QStringLiteral("لم يتم العثور على سجلات للمورد المحدد"),
                              QStringLiteral("No records found for the selected supplier"))
                         : tr(QStringLiteral("تم تحديث بيانات المورد بنجاح"), QStringLiteral("Supplier profile updated successfully")),
             reloadFailure);
    return true;
}

bool RetailOperations::deleteRetailSupplierProfile(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    BusyScope busy(m_workshop);
    int changed = 0;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier deletion");
        changed = RetailStockStore::removeRetailSupplier(m_workshop.db(), name);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a retail supplier failed:" << describe(e);
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف المورد"), QStringLiteral("Failed to delete supplier")) + QStringLiteral(": ")
                                 + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier deletion");
    showDone(changed < 1 ? tr(QStringLiteral("لا توجد بيانات لهذا المورد"), QStringLiteral("No records found for supplier"))
                         : tr(QStringLiteral("تم حذف بيانات المورد من السجلات"), QStringLiteral("Supplier data removed from records")),
             reloadFailure);
    return true;
}
