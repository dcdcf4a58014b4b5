#pragma once

#include "data/promotion_records.h"
#include "data/retail_records.h"
#include "data/retail_sale_money.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class WorkshopController;
struct RetailEvents;

// One cart line as the sale takes it: product id and units, in cart order.
using RetailCartQuantities = std::vector<std::pair<qint64, qint64>>;
// The units of each sale line to take back: sale line id and units, in the order chosen.
using RetailReturnQuantities = std::vector<std::pair<qint64, qint64>>;

// The cashier's sales: the sale and its receipt number, and the sales log over the loaded
// sales (their lines, returns and later payments), with the indexes it reads kept up with
// each reload.
class RetailSales
{
public:
    RetailSales(WorkshopController& workshop, RetailEvents& events);

    // Records a cashier sale: checks, receipt number, one transaction (coupon use, header,
    // lines, stock, customer, data version), one reload, the catalogue's change announced. The money is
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

    // The eight-digit receipt numbers the loaded sales carry, sorted; kept up to date with
    // each reload.
    const std::vector<quint32>& takenReceiptNumbers() const;
    bool isReceiptTaken(qint64 number) const;
    // Builds what a first sale reads before anything else (the taken receipt numbers) and
    // prepares the statements it runs.
    void prepareFirstSale() const;
    // The number generateRetailSaleReceiptNo draws, with the counter's next value when the
    // counter gave it; nothing is stored.
    QString drawRetailSaleReceiptNo(std::optional<qint64>& counter) const;
    // Units sold less units returned.
    qint64 soldUnitsForRetailProduct(std::optional<qint64> productId) const;

    // Today's retail revenue and recognised profit (the header tiles), and this month's (the
    // sales log's): each the sum over the period's sales in the order of the list.
    struct PeriodFigures
    {
        double revenue = 0.0;
        double profit = 0.0;
    };
    PeriodFigures todayRetailFigures() const;
    PeriodFigures monthRetailFigures() const;
    double todayRetailRevenue() const { return todayRetailFigures().revenue; }
    double todayRetailProfit() const { return todayRetailFigures().profit; }

    // --- the sales log: returns and later payments ---------------------------------------
    // The sale's lines, newest first; its loaded returns summed; a line's units on return lines.
    // Indexed once per reload, so a details sheet costs its own rows only.
    std::vector<RetailSaleItemModel> saleItemsForRetailSale(std::optional<qint64> saleId) const;
    qint64 retailSaleItemReturnedQuantity(const RetailSaleItemModel& line) const;
    qint64 retailSaleItemReturnableQuantity(const RetailSaleItemModel& line) const;
    const RetailSaleFigures::ReturnSums& returnSumsForSale(std::optional<qint64> saleId) const;
    const RetailSaleFigures::ReturnSumsBySale& returnSumsBySale() const;
    // The loaded returns of one sale, newest first (ties: higher id first); none for no id.
    // Found through an index by sale kept across reloads, not by walking every return.
    std::vector<RetailSaleReturnModel> returnsForRetailSale(std::optional<qint64> saleId) const;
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

    // Drops every read derived from the lists; the next ask builds it afresh.
    void invalidate();
    // Brings the derived reads after a reload of `tables`.
    void tablesReloaded(const QStringList& tables);

private:
    QString tr(const QString& ar, const QString& en) const;
    // The reload after a committed write (which carried its data version): empty, or the
    // failure's notice text.
    QString reloadAfterWrite(const char* what);
    // "Done" with `message`, then the reload's failure as a notice of its own.
    void showDone(const QString& message, const QString& reloadFailure);

    // Adds the numbers of the sales the last reload put in; false when it must be read again.
    bool patchTakenReceipts() const;
    // Counts `number` as taken (m_takenReceipts is built).
    void noteTakenReceipt(quint32 number) const;
    void mergeRecentReceipts() const;

    WorkshopController& m_workshop;
    RetailEvents& m_events;
    std::function<quint32(quint32)> m_random;
    mutable std::optional<std::vector<quint32>> m_takenReceipts;
    // Numbers taken since m_takenReceipts was built or merged, sorted, none in it.
    mutable std::vector<quint32> m_recentReceipts;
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
    // The returns of each sale by sale id: their positions from the end of retailSaleReturns,
    // ascending (the list is latest first, so a new return goes in at the front and every
    // position noted stays; it is added at the end of its sale's entry).
    mutable std::optional<QHash<qint64, std::vector<quint32>>> m_returnsBySale;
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

    // The revenue and the recognised profit of each sale of one period (the run of the sales
    // list they form), oldest first: a reload works out those of the sales it put in, changed
    // or returned, and a figure adds the kept ones up newest first, as the sum over the list
    // does, to the same bits. The run's ends are found again at each read; when they are not
    // those kept (another day, a sale moved into the period) the shares are worked out afresh.
    struct PeriodShares
    {
        RetailSaleFigures::Period period;
        size_t oldestFromEnd = 0;  // the oldest sale's position from the end of the sales list
        std::vector<double> revenue;
        std::vector<double> profit;
        std::vector<char> counted;  // the sale lies in the period (an unsorted run may hold others)
        double revenueSum() const;
        double profitSum() const;
    };
    const PeriodShares& periodShares(std::optional<PeriodShares>& kept, RetailSaleFigures::Period period) const;
    void setShare(PeriodShares& shares, size_t at, size_t position) const;
    bool patchPeriodShares(PeriodShares& shares, bool sales, bool returns) const;
    mutable std::optional<PeriodShares> m_todayShares;
    mutable std::optional<PeriodShares> m_monthShares;
    // Today's and this month's bounds, found again only once the clock leaves them: their
    // local time conversions took microseconds on every write the cashier page follows.
    mutable std::optional<RetailSaleFigures::Period> m_today;
    mutable std::optional<RetailSaleFigures::Period> m_month;
};
