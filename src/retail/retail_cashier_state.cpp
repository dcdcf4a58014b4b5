/*
 * Ties the cashier page together: it takes scans, searches and button presses, changes the cart,
 * and hands the finished cart to the sales service. Each way of adding a product ends in addUnit,
 * which checks the stock before the cart is touched. Cart changes are followed by cartChanged,
 * which brings the coupon up to date and then tells the figures and the checkout to be read again.
 * Both models exist only while an operations object is set, so setOperations has to come first. A
 * recorded sale empties the cart and the checkout; a failed one leaves them as they were.
 */
#include "retail/retail_cashier_state.h"

#include "core/workshop_controller.h"
#include "retail/engine/retail_codes.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cstdint>

namespace {

// Upper bound on the units of one product that the cart accepts, whatever stock the record claims.
constexpr qint64 kMaxStock = 9'999'999;

} // namespace

RetailCashierState::RetailCashierState(QObject* parent) : PageState(parent) {}

RetailCashierState::~RetailCashierState() = default;

// Switching operations drops both models, and with them the cart, because they hold references
// into the workshop they were built for. Null leaves the cashier without models, which the getters
// answer with null, zero or empty values.
void RetailCashierState::setOperations(RetailOperations* operations)
{
    if (m_operations == operations)
        return;
    if (m_operations)
        disconnect(m_operations, nullptr, this, nullptr);
    m_operations = operations;
    watchLanguage(m_operations ? &m_operations->workshop() : nullptr);
    // The old models go before new ones are built, and the new ones must exist before
    // reloadProducts, which writes to m_products unchecked.
    m_products.reset();
    m_cart.reset();
    if (m_operations) {
        WorkshopController& w = m_operations->workshop();
        m_products = std::make_unique<RetailCashierProductsModel>(w, *m_operations);
        m_cart = std::make_unique<RetailCartModel>(w, *m_operations);
        connect(m_operations, &RetailOperations::catalogChanged, this, &RetailCashierState::onCatalogChanged);
        connect(&w.settings().scanner(), &ScannerSettingsGroup::desktopBarcodeScannerAutoFocusChanged, this,
                &RetailCashierState::autoFocusChanged);
        // Coupon records can change while the sheet is open, so their changes are passed on as the
        // checkout's own signal.
        connect(w.lists().promotions().discountCouponsModel(), &RecordListModel::contentChanged, &m_checkout, &RetailCashierCheckout::changed);
        reloadProducts();
    }
    Q_EMIT operationsChanged();
    Q_EMIT m_figures.changed();
    Q_EMIT m_checkout.changed();
}

// The out-of-stock line is worded at each read.
void RetailCashierState::retranslate()
{
    Q_EMIT productsChanged();
}

void RetailCashierState::notice(const QString& message)
{
    if (m_operations)
        m_operations->workshop().feedback()->requestSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), message, true);
}

void RetailCashierState::refocus()
{
    if (autoFocus())
        Q_EMIT refocusRequested();
}

// Without operations there is no setting to read, so the answer is false and refocus stays silent.
bool RetailCashierState::autoFocus() const
{
    return m_operations && m_operations->workshop().settings().scanner().desktopBarcodeScannerAutoFocus();
}

void RetailCashierState::reloadProducts()
{
    if (!m_operations)
        return;
    // The sellable products come first, because the out-of-stock search below depends on whether
    // this list is empty.
    m_products->setPositions(m_operations->catalogue().cashierProductPositions(m_searchText));
    // Only looked for when nothing can be sold: the out-of-stock products alone are read.
    m_outOfStock = m_products->rowCount() == 0 ? m_operations->catalogue().outOfStockMatches(m_searchText, SIZE_MAX)
                                               : std::vector<size_t>();
    Q_EMIT productsChanged();
}

QString RetailCashierState::outOfStockHint() const
{
    if (!m_operations || m_outOfStock.empty())
        return {};
    const auto& products = m_operations->workshop().lists().retail().retailProducts();
    // One match is named and several are counted. The bounds check covers a position that no
    // longer fits the product list; the count text is used then.
    if (m_outOfStock.size() == 1 && m_outOfStock.front() < products.size())
        return tr(QStringLiteral("\"%1\" نفد من المخزون، لذلك لا يظهر هنا. أضف كمية من صفحة المنتجات."),
                  QStringLiteral("\"%1\" is out of stock, so it is not listed here. Add stock from the products page."))
            .arg(products[m_outOfStock.front()].name.trimmed());
    return tr(QStringLiteral("%1 منتجات مطابقة نفدت من المخزون، لذلك لا تظهر هنا."),
              QStringLiteral("%1 matching products are out of stock, so they are not listed here."))
        .arg(m_outOfStock.size());
}

void RetailCashierState::onCatalogChanged()
{
    // The positions are renewed first, as those from before the reload may point at other products
    // in the new list.
    reloadProducts();
    // Lines take the reloaded records, so the figures the cashier sees are the prices the
    // sale will charge; a product gone meanwhile keeps its last record and the sale refuses it.
    const auto& products = m_operations->workshop().lists().retail().retailProducts();
    // Lines are matched to the new records by id, and only the record is replaced; the quantity
    // stays as the cashier set it.
    m_cart->refreshAll([&products](RetailCartLine& line) {
        const auto it = std::find_if(products.begin(), products.end(),
                                     [&line](const RetailProductModel& p) { return p.id == line.product.id; });
        if (it != products.end())
            line.product = *it;
    });
    cartChanged();
}

void RetailCashierState::cartChanged()
{
    // The coupon is brought up to date before the signals, so that whoever reads the figures on
    // them sees its new state.
    m_checkout.syncAppliedCoupon();
    Q_EMIT m_figures.changed();
    Q_EMIT m_checkout.changed();
}

void RetailCashierState::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    reloadProducts();
}

void RetailCashierState::setTab(int tab)
{
    // Any value other than 1 becomes 0, so the tab is always one of these two.
    tab = tab == 1 ? 1 : 0;
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

int RetailCashierState::availableCount() const
{
    return m_products ? m_products->rowCount() : 0;
}

// --- cart -----------------------------------------------------------------------------------

bool RetailCashierState::addUnit(const RetailProductModel& product, bool fromScan)
{
    Q_UNUSED(fromScan);
    if (!product.id || !m_cart)
        return false;
    // The units already in the cart count against the stock. With 3 in stock and 2 in the cart
    // this call makes it 3, and the next one is refused with a notice.
    const int row = m_cart->rowOf(*product.id);
    const qint64 current = row >= 0 ? m_cart->lines()[size_t(row)].quantity : 0;
    // A negative stock is treated as none, so it ends in the out-of-stock notice below.
    const qint64 stock = std::clamp<qint64>(product.quantity, 0, kMaxStock);
    if (stock == 0) {
        notice(tr(QStringLiteral("المنتج غير متوفر حالياً"), QStringLiteral("Product is currently out of stock")));
        return false;
    }
    // At the limit nothing is added: say so, rather than beep for a unit that is not there.
    if (current >= stock) {
        notice(tr(QStringLiteral("لا يمكن تجاوز الكمية المتاحة (%1)"), QStringLiteral("Cannot exceed available quantity (%1)"))
                   .arg(product.quantity));
        return false;
    }
    // The whole line is put again, so it also takes the product record passed in, not just the
    // higher quantity.
    m_cart->put(RetailCartLine{product, std::clamp<qint64>(current + 1, 1, stock)});
    cartChanged();
    return true;
}

// Every outcome, an unknown code or an empty one included, passes through refocus, so the field is
// ready for the next scan. The tab switch and the beep come only after a unit was really added.
bool RetailCashierState::submitBarcode(const QString& raw)
{
    bool added = false;
    if (m_operations) {
        const QString code = RetailCodes::normalizeRetailBarcodeInput(raw);
        if (!code.isEmpty()) {
            const auto position = m_operations->catalogue().findProductByCode(code);
            if (!position) {
                notice(tr(QStringLiteral("هذا الباركود غير مربوط بأي منتج"), QStringLiteral("This barcode is not linked to any product")));
            } else {
                added = addUnit(m_operations->workshop().lists().retail().retailProducts()[*position], true);
                if (added) {
                    setTab(1);
                    m_operations->playScanFeedback();
                }
            }
        }
    }
    refocus();
    return added;
}

void RetailCashierState::submitSearch(const QString& text)
{
    if (!m_operations)
        return;
    const QString code = RetailCodes::normalizeRetailBarcodeInput(text);
    if (code.isEmpty())
        return;
    // The search is emptied before the unit is added, so the products list is back to its full set
    // and the code does not linger as a filter.
    if (m_operations->catalogue().findProductByCode(code)) {
        setSearchText(QString());
        Q_EMIT searchCleared();
        submitBarcode(code);
        return;
    }
    // Text that does not look like a scan falls through untouched and goes on filtering as an
    // ordinary search.
    if (RetailCodes::looksLikeRetailBarcodeScan(code)) {
        setSearchText(QString());
        Q_EMIT searchCleared();
        notice(tr(QStringLiteral("هذا الباركود غير مربوط بأي منتج"), QStringLiteral("This barcode is not linked to any product")));
        refocus();
    }
}

bool RetailCashierState::addProduct(double productId)
{
    if (!m_operations)
        return false;
    // The id comes from QML as a double and is cast back for the lookup; an id that matches no
    // product adds nothing and returns false.
    const auto product = RetailSaleFigures::retailProductById(m_operations->workshop().lists().retail().retailProducts(), qint64(productId));
    const bool added = product && addUnit(*product, false);
    refocus();
    return added;
}

bool RetailCashierState::addProductAt(int row)
{
    if (!m_products || row < 0 || row >= m_products->rowCount())
        return false;
    const auto& products = m_operations->workshop().lists().retail().retailProducts();
    // The row is one of the products model, which leads to a position in the shared list; that
    // position is checked again before use.
    const size_t position = m_products->positions()[size_t(row)];
    const bool added = position < products.size() && addUnit(products[position], false);
    refocus();
    return added;
}

double RetailCashierState::cartProductIdAt(int row) const
{
    if (!m_cart || row < 0 || row >= int(m_cart->lines().size()))
        return 0;
    return double(m_cart->lines()[size_t(row)].product.id.value_or(0));
}

// Moves a line's quantity by delta. With 2 units and 3 in stock, +1 gives 3, +2 is refused with a
// notice and leaves the line at 2, and -2 removes the line.
void RetailCashierState::changeQuantity(double productIdValue, int delta)
{
    const qint64 productId = qint64(productIdValue);
    const int row = m_cart ? m_cart->rowOf(productId) : -1;
    if (row < 0) {
        refocus();
        return;
    }
    // Works on a copy, so the cart keeps its old line until put replaces it and tells the view.
    RetailCartLine line = m_cart->lines()[size_t(row)];
    const qint64 stock = std::clamp<qint64>(line.product.quantity, 0, kMaxStock);
    const qint64 wanted = line.quantity + delta;
    if (wanted <= 0) {
        m_cart->remove(productId);
    } else if (wanted > stock) {
        notice(tr(QStringLiteral("لا يمكن تجاوز الكمية المتاحة (%1)"), QStringLiteral("Cannot exceed available quantity (%1)"))
                   .arg(line.product.quantity));
        refocus();
        return;
    } else {
        line.quantity = wanted;
        m_cart->put(line);
    }
    cartChanged();
    refocus();
}

void RetailCashierState::removeLine(double productId)
{
    if (!m_cart || m_cart->rowOf(qint64(productId)) < 0)
        return;
    m_cart->remove(qint64(productId));
    cartChanged();
    refocus();
}

// --- checkout -------------------------------------------------------------------------------

bool RetailCashierState::openCheckout()
{
    if (m_figures.cartEmpty()) {
        notice(tr(QStringLiteral("السلة فارغة"), QStringLiteral("Cart is empty")));
        return false;
    }
    return true;
}

bool RetailCashierState::confirmCheckout()
{
    if (m_saving)
        return false;
    const double paid = m_figures.effectivePaidAmount();
    // The negated range check refuses NaN and the -1 that stands for unreadable text. The
    // tolerance forgives rounding: with a total of 100, a paid amount of 100.0005 passes and
    // 100.01 does not.
    if (!(paid >= 0 && paid <= m_figures.cartFinalTotal() + RetailCashierFigures::kEpsilon)) {
        m_operations->workshop().feedback()->requestSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                                          tr(QStringLiteral("أدخل مبلغاً مدفوعاً صحيحاً لا يتجاوز الإجمالي"),
                                                             QStringLiteral("Enter a valid paid amount that does not exceed total")),
                                                          true);
        return false;
    }
    completeSale();
    return true;
}

// Returns false without recording anything when a sale is already being saved, the cart is empty
// or there are no operations.
bool RetailCashierState::completeSale()
{
    if (m_saving || m_figures.cartEmpty() || !m_operations)
        return false;
    RetailCartQuantities quantities;
    // The sale gets its lines in the order they were added, not in the name order shown. The
    // quantity is looked up by id because the two orders differ.
    for (qint64 id : m_cart->addedOrder()) {
        const int row = m_cart->rowOf(id);
        if (row >= 0)
            quantities.emplace_back(id, m_cart->lines()[size_t(row)].quantity);
    }
    const auto coupon = m_checkout.appliedCoupon();
    // Raised before the call and lowered after it, so a second confirmation arriving in between is
    // turned away.
    m_saving = true;
    Q_EMIT savingChanged();
    std::optional<RetailSaleModel> sale;
    try {
        // The discount and the paid amount are worked out here from the live cart and inputs, so
        // both must stay in place until this call returns.
        sale = m_operations->sales().createRetailSale(m_checkout.customerName(), m_checkout.customerPhone(), m_checkout.notes(),
                                                      quantities, m_figures.discountValue(), m_figures.effectivePaidAmount(),
                                                      coupon);
    } catch (const std::exception& e) {
        // The failure goes to the log, and sale stays empty, which the check below turns into a
        // false result.
        qWarning().noquote() << "Retail sale failed:" << e.what();
    }
    m_saving = false;
    Q_EMIT savingChanged();
    if (!sale)
        return false;
    // Reached only once a sale exists, so a failed attempt keeps the cart and the typed inputs for
    // another try.
    m_cart->clear();
    m_checkout.clear();
    // Stored before saleCompleted, because that signal makes the page read lastReceiptNo.
    m_lastSale = sale;
    Q_EMIT m_figures.changed();
    Q_EMIT m_checkout.changed();
    Q_EMIT saleCompleted();
    return true;
}

// Prints the latest sale recorded in this state, and prints nothing before the first one. The
// focus is asked back in either case.
void RetailCashierState::printLastReceipt()
{
    if (m_operations && m_lastSale)
        m_operations->printRetailSaleReceipt(*m_lastSale);
    refocus();
}

void RetailCashierState::openLog()
{
    if (m_operations)
        m_operations->openRetailBackofficePage();
}

void RetailCashierState::prepareScanFeedback()
{
    if (m_operations)
        m_operations->prepareScanFeedback();
}
