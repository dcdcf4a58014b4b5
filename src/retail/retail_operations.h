#pragma once

#include "data/inventory_records.h"
#include "data/promotion_records.h"
#include "data/retail_records.h"
#include "data/retail_sale_money.h"
#include "retail/engine/retail_codes.h"
#include "retail/engine/retail_sale_figures.h"
#include "printing/stock_prints.h"
#include "promotions/engine/coupon_offers.h"
#include "retail/retail_events.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QJSEngine;
class QQmlEngine;
class ScanFeedback;
class WorkshopController;

// The best coupon of a customer for an amount: the coupon, the amount it was worked out for
// and what it takes off.
using RetailCouponOffer = DiscountCouponOffer;


// One cart line as the sale takes it: product id and units, in cart order.
using RetailCartQuantities = std::vector<std::pair<qint64, qint64>>;
// The units of each sale line to take back: sale line id and units, in the order chosen.
using RetailReturnQuantities = std::vector<std::pair<qint64, qint64>>;

// The retail operations: the sale, its receipt number, and the reads of the loaded products
// the cashier needs on every keystroke and scan (codes, search texts), built once per reload.
class RetailOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RetailOps)
    QML_SINGLETON
    // The products page's search and low-stock switch, kept here so that they outlive the page.
    Q_PROPERTY(QString retailProductSearchQuery READ retailProductSearchQuery WRITE setRetailProductSearchQuery NOTIFY retailProductSearchQueryChanged)
    Q_PROPERTY(bool retailLowStockOnly READ retailLowStockOnly WRITE setRetailLowStockOnly NOTIFY retailLowStockOnlyChanged)

public:
    explicit RetailOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~RetailOperations() override;

    static void setQmlInstance(RetailOperations* operations);
    static RetailOperations* qmlInstance();
    static RetailOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // What retail announces: the catalogue's changes (see RetailEvents).
    RetailEvents& events() { return m_events; }
    // The receipt, the shortage report and the label sheet (printing); null, each button
    // says it is not there yet.
    void setPrints(RetailPrints* prints) { m_prints = prints; }
    RetailPrints* prints() const { return m_prints; }
    // The address of the retail categories management page (settings); empty until that page
    // exists.
    void setCategoriesManagementPage(QString url) { m_categoriesManagementPage = std::move(url); }
    const QString& categoriesManagementPage() const { return m_categoriesManagementPage; }
    // The coupons the cashier offers: the engine's rules over the loaded coupons unless a test
    // gives its own (null: back to those). The use of an applied coupon is spent by the sale
    // itself, in its own commit.
    void setCouponOffers(const CouponOffers* offers);
    const CouponOffers& couponOffers() const { return *m_couponOffers; }

    // Records a cashier sale: checks, receipt number, one transaction (coupon use, header,
    // lines, stock, customer, data version), one reload, store profile sync. The money is
    // RetailSaleTotals', as the cashier shows it. The saved header with its id, or
    // none when a check refused it or the write failed (a snackbar says why). Once the sale
    // is committed it comes back even when a later step fails: that step is its own notice.
    // One use of the applied `coupon` is spent in the sale's own commit: a coupon with no use
    // left by then refuses the whole sale with its notice, and nothing is written.
    std::optional<RetailSaleModel> createRetailSale(const QString& customerName, const QString& customerPhone,
                                                    const QString& note, const RetailCartQuantities& cart,
                                                    double discount, double paidAmount,
                                                    const std::optional<DiscountCouponModel>& coupon = std::nullopt);
    // An 8-digit number no loaded sale carries: random draws first, then the counter (saved
    // when it gives the number; a sale steps it in its own commit instead). Throws when every
    // number is taken.
    QString generateRetailSaleReceiptNo();
    // The uniform draw below `bound`; the system's secure generator unless a test sets one.
    void setRandomSource(std::function<quint32(quint32 bound)> source) { m_random = std::move(source); }

    // Adds a product (no id) or edits one. `writeQuantity`: the form changed the quantity; an
    // unchanged field keeps the stored one. A blank SKU gets the next "20" code. False, with
    // its message and nothing written, for a refused check, a product gone meanwhile or a
    // store error. Once written it answers true even when the reload after it fails.
    bool saveRetailProduct(const RetailProductModel& product, bool writeQuantity = true);
    // The spare part or other retail product already carrying `sku` (trimmed, exact), as
    // "name" for the question the form asks; empty when none does.
    QString productCodeOwner(const QString& sku, std::optional<qint64> productId) const;
    // Saved categories merged with those in use, by use then name.
    std::vector<CategoryUsageProfile> knownRetailCategories() const;

    // --- reads over the loaded lists, rebuilt once per reload -----------------------------
    // The product of a scanned or typed code: its position in retailProducts.
    std::optional<size_t> findProductByCode(const QString& code) const;
    // The eight-digit receipt numbers the loaded sales carry, sorted; kept up to date with
    // each reload.
    const std::vector<quint32>& takenReceiptNumbers() const;
    bool isReceiptTaken(qint64 number) const;
    // Builds what a first sale reads before anything else (the taken receipt numbers).
    void prepareFirstSale() const { takenReceiptNumbers(); }
    // The number generateRetailSaleReceiptNo draws, with the counter's next value when the
    // counter gave it; nothing is stored.
    QString drawRetailSaleReceiptNo(std::optional<qint64>& counter) const;
    // Drops every read derived from the lists; the next ask builds it afresh.
    void invalidate();
    // The cashier's list: products with a unit or more whose name, code, category and place
    // contain `query` (trimmed, lower-cased), by lower-cased name; positions in retailProducts.
    std::vector<size_t> cashierProductPositions(const QString& query) const;
    // The products the cashier leaves out for having no unit that `query` finds all the same,
    // by lower-cased name; at most `limit` of them. Only the out-of-stock products are read.
    std::vector<size_t> outOfStockMatches(const QString& query, size_t limit) const;
    QString productLocationLabel(std::optional<qint64> locationId) const;
    // Units sold less units returned.
    qint64 soldUnitsForRetailProduct(std::optional<qint64> productId) const;

    // Today's retail revenue and recognised profit (the header tiles).
    double todayRetailRevenue() const;
    double todayRetailProfit() const;

    // Started, never awaited; each reports its own outcome.
    void printRetailSaleReceipt(const RetailSaleModel& sale);
    // Asks for the products-and-sales page: the shell pushes it (retailBackofficePageRequested).
    Q_INVOKABLE void openRetailBackofficePage();
    Q_INVOKABLE void printCashierStockShortageReport();
    void openStockBarcodePrintSheet(const RetailProductModel& product);
    // The categories page's URL, or empty after the "not available yet" notice.
    Q_INVOKABLE QString retailCategoriesManagementPageUrl();

    // --- the back office ---------------------------------------------------------------
    // The products tab: products whose name, code, category, place and note contain `query`
    // (trimmed, lower-cased; empty matches all), only low ones when `lowOnly`; low products
    // first, then the most recently updated. Positions in retailProducts, from the order and
    // texts built once per reload.
    std::vector<size_t> filteredRetailProductPositions(const QString& query, bool lowOnly) const;
    std::vector<RetailProductModel> filteredRetailProducts() const;
    const RetailProductModel* retailProductById(std::optional<qint64> id) const;
    // Deletes the product and its supplier purchases in one transaction; the store profile
    // sync starts after it. False for a product without an id or a failed write.
    bool deleteRetailProduct(const RetailProductModel& product);
    // A purchase that restocks one product. `purchasedAtMs` below 1 means now. False, with
    // its message and nothing written, for a refused check or a failed write; once written
    // it answers true even when the reload after it fails (that is a notice of its own).
    bool addRetailSupplierPurchase(qint64 productId, qint64 quantity, double unitCost, const QString& supplierName,
                                   const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                                   qint64 purchasedAtMs);
    // The purchases of one product, newest purchase first (ties: higher id first).
    std::vector<RetailSupplierPurchaseModel> purchasesForRetailProduct(std::optional<qint64> productId) const;
    // False after the notice when there is no product to buy for.
    Q_INVOKABLE bool canOpenPurchaseForm() const;

    // Saved retail suppliers merged with the names on purchases, most used first.
    std::vector<InventorySupplierProfile> knownRetailSuppliers() const;
    bool addRetailSupplierProfile(const QString& name, const QString& phone);
    bool saveRetailSupplierProfile(const QString& newName, const QString& phone, const QString& currentName);
    bool deleteRetailSupplierProfile(const QString& name);

    // --- the sales log: returns and later payments ---------------------------------------
    // The sale's lines, newest first; its loaded returns summed; a line's units on return lines.
    // Indexed once per reload, so a details sheet costs its own rows only.
    std::vector<RetailSaleItemModel> saleItemsForRetailSale(std::optional<qint64> saleId) const;
    qint64 retailSaleItemReturnedQuantity(const RetailSaleItemModel& line) const;
    qint64 retailSaleItemReturnableQuantity(const RetailSaleItemModel& line) const;
    const RetailSaleFigures::ReturnSums& returnSumsForSale(std::optional<qint64> saleId) const;
    const RetailSaleFigures::ReturnSumsBySale& returnSumsBySale() const;
    // The profit every sale has earned after its returns, summed in the order of the list: the
    // sales log's total. Each sale's share is kept, so a reload works out those of the sales it
    // changed, put in or returned and the total is added up again from the kept shares.
    double totalRetailProfit() const;
    const RetailSaleModel* retailSaleById(std::optional<qint64> id) const;
    // The same reads for a sale already in hand: its creation time finds it and its lines by a
    // binary search of the lists (kept latest first), with the full index as the fallback.
    const RetailSaleModel* retailSaleFor(const RetailSaleModel& sale) const;
    std::vector<RetailSaleItemModel> saleItemsForRetailSale(const RetailSaleModel& sale) const;
    // What returning `requests` of the loaded sale would store, by the rule the return's
    // transaction applies to the stored rows.
    RetailSaleMoney::ReturnFigures previewRetailSaleReturn(const RetailSaleModel& sale,
                                                           const std::vector<RetailSaleMoney::Request>& requests) const;

    // Takes back units of a sale: checks against the loaded lines, then one transaction that
    // re-reads the sale, its lines, what was returned and each product, restocks and stores
    // the return with figures worked out from the stored rows. False, with its message and
    // nothing written, for a refusal; once written it answers true even when the reload after
    // it fails (a notice of its own), so a retry cannot restock and refund twice.
    bool returnRetailSale(const RetailSaleModel& sale, const RetailReturnQuantities& quantities, const QString& note);
    // A later payment on a credit sale. Checked against the loaded figures first, then in one
    // transaction against the stored sale and its returns, added to the stored paid amount.
    // Once written it answers true even when the reload after it fails.
    bool addRetailSalePayment(const RetailSaleModel& sale, double amount);

    void setScanFeedback(ScanFeedback* feedback) { m_scanFeedback = feedback; }
    // Loads the beep (the cashier's first showing) and plays it.
    Q_INVOKABLE void prepareScanFeedback();
    void playScanFeedback();

    // The products page's search and low-stock switch, kept here so that they outlive the page.
    QString retailProductSearchQuery() const { return m_retailProductSearchQuery; }
    void setRetailProductSearchQuery(const QString& value)
    {
        if (m_retailProductSearchQuery == value)
            return;
        m_retailProductSearchQuery = value;
        Q_EMIT retailProductSearchQueryChanged();
    }
    bool retailLowStockOnly() const { return m_retailLowStockOnly; }
    void setRetailLowStockOnly(bool value)
    {
        if (m_retailLowStockOnly == value)
            return;
        m_retailLowStockOnly = value;
        Q_EMIT retailLowStockOnlyChanged();
    }

Q_SIGNALS:
    void retailProductSearchQueryChanged();
    void retailLowStockOnlyChanged();
    // The loaded products, locations, sales or the language changed: derived reads are stale.
    void catalogChanged();
    void retailBackofficePageRequested();

private:
    QString tr(const QString& ar, const QString& en) const;
    void notAvailable() const;
    void ensureCatalog() const;
    // Brings a built catalog after the products' last reload without reading every product
    // again; false when it cannot (it is then built afresh at the next ask).
    bool patchCatalog() const;
    // Adds the numbers of the sales the last reload put in; false when it must be read again.
    bool patchTakenReceipts() const;
    // The reload after a committed write (which carried its data version): empty, or the
    // failure's notice text.
    QString reloadAfterWrite(const char* what);
    // "Done" with `message`, then the reload's failure as a notice of its own.
    void showDone(const QString& message, const QString& reloadFailure);

    WorkshopController& m_workshop;
    RetailEvents m_events;
    RetailPrints* m_prints = nullptr;
    QString m_categoriesManagementPage;
    std::unique_ptr<CouponOffers> m_loadedCouponOffers;
    const CouponOffers* m_couponOffers = nullptr;
    std::function<quint32(quint32)> m_random;
    ScanFeedback* m_scanFeedback = nullptr;

    struct Catalog
    {
        RetailCodes::RetailCodeIndex codes;
        std::vector<size_t> inStockByName;  // products with a unit or more, by lower-cased name
        std::vector<size_t> outOfStockByName;  // the others, likewise
        struct Texts
        {
            QString search;
            QString backoffice;  // with the note
            QString lowerName;
        };
        // Per product position; a row that moves moves its texts the way the list moved
        // it, so only the rows on the nearer side of it move with it.
        RecordRows<Texts> texts;
        std::vector<size_t> backofficeOrder;   // low first, then the most recently updated
    };
    void fillCatalogTexts(Catalog& catalog, size_t position) const;
    mutable std::optional<Catalog> m_catalog;
    mutable std::optional<std::vector<quint32>> m_takenReceipts;
    // Units sold less units returned, by product id, not floored at zero; built at the first
    // ask, then kept up with the lines and returns each reload puts in.
    mutable std::optional<QHash<qint64, qint64>> m_soldUnits;
    // Brings the indexes over the sales, their lines and returns after a reload of `tables`:
    // rows put in are added to them; any other change drops the index (built afresh at the
    // next ask).
    void patchSaleReads(const QStringList& tables) const;
    bool patchSaleIndex(bool sales, bool lines) const;
    bool patchSaleProfits(bool sales, bool returns) const;

    // The sales log's indexes, each built at its first ask after a reload of its tables.
    // `manyLines`: the lines are too many for the dense arrays' positions (the sparse maps then).
    void ensureSaleIndex(bool manyLines = false) const;
    void ensureLineIndex() const;
    // Sale ids are dense (the table's row ids), so both indexes are arrays over the id range
    // rather than hashes: built in two passes over the lists without an allocation per sale.
    // Positions are counted from the end of their list: the lists are latest first, so a
    // new sale and its lines go in at the front and every position already noted stays.
    struct SaleIndex
    {
        qint64 firstId = 0;
        std::vector<quint32> saleAt;     // per id - firstId: position from the end of retailSales, or kNone
        std::vector<quint32> linesFrom;  // per id - firstId, one more at the end: into `lines`
        std::vector<quint32> lines;      // positions from the end of retailSaleItems, grouped by sale
        QHash<qint64, size_t> sparseSales;  // used instead when the ids are too far apart
        QHash<qint64, std::vector<size_t>> sparseLines;
        bool sparse = false;
        bool linesBuilt = false;  // the line arrays are built at the first ask for them
    };
    mutable std::optional<SaleIndex> m_saleIndex;
    mutable std::optional<QHash<qint64, qint64>> m_returnedBySaleLine;
    mutable std::optional<RetailSaleFigures::ReturnSumsBySale> m_returnSums;
    // Each sale's earned profit, by position from the end of the sales list (the oldest
    // first, so a new sale goes at the end), with the sum of each block of them: after a write
    // the total adds up again only the blocks it changed, then the blocks' sums.
    class SaleProfitShares
    {
    public:
        explicit SaleProfitShares(std::vector<double> shares) : m_shares(std::move(shares)) {}
        size_t size() const { return m_shares.size(); }
        void set(size_t at, double share)
        {
            m_shares[at] = share;
            stale(at / kBlock);
        }
        void push_back(double share)
        {
            m_shares.push_back(share);
            stale((m_shares.size() - 1) / kBlock);
        }
        // Newest first, as a sum over the sales list adds them; past one block, block by block.
        double total() const;

    private:
        static constexpr size_t kBlock = 4096;
        void stale(size_t block)
        {
            if (block < m_blockSums.size())
                m_fresh[block] = false;
        }
        std::vector<double> m_shares;
        mutable std::vector<double> m_blockSums;
        mutable std::vector<bool> m_fresh;
    };
    mutable std::optional<SaleProfitShares> m_saleProfits;
    QString m_retailProductSearchQuery;
    bool m_retailLowStockOnly = false;
};
