// The sales log's writes of RetailSales: returns of a recorded sale and later payments
// on a credit sale, with the indexes of the loaded lists they and the log read.

#include "retail/retail_sales.h"

#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/part_sale_money.h"
#include "data/retail_sale_store.h"
#include "data/store_error.h"
#include "platform/clock.h"
#include "retail/retail_events.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <limits>

namespace {

// Sets the controller's busy flag for one write and clears it on every way out.
class BusyFlag
{
public:
    // The flag holds one bool: the destructor writes false rather than restoring an earlier value,
    // so a write holds a single BusyFlag for its whole length, reload included.
    explicit BusyFlag(WorkshopController& workshop) : m_workshop(workshop) { m_workshop.status().setIsBusy(true); }
    ~BusyFlag() { m_workshop.status().setIsBusy(false); }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    WorkshopController& m_workshop;
};

// A StoreError gives its code, which returnRetailSale compares against known refusals; another
// exception gives its what() text read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&e))
        return store->code();
    return QString::fromUtf8(e.what());
}

// returnSumsForSale returns a reference, so a sale without returns needs an object that outlives
// the call; this shared one serves them all.
const RetailSaleFigures::ReturnSums kNoReturns;

} // namespace

namespace {
// Marks a slot of saleAt whose id no loaded sale has. It is also the ceiling for list sizes:
// positions are kept in 32 bits, so a list this long has to use a path that does not store them
// that way.
constexpr quint32 kNone = 0xFFFFFFFFu;
}

// Builds the id lookup on first use. The dense form has one slot per id from the lowest to the
// highest, holding the sale's position counted from the end of the list, so new sales put in at
// the front leave old entries right. With ids 14, 13, 12, 10 in list order, id 13 has slot 3 and
// value 2, and slot 1 (id 11) holds kNone. `manyLines` forces the sparse form.
void RetailSales::ensureSaleIndex(bool manyLines) const
{
    // An index already present is kept whatever `manyLines` says, so a caller that needs the
    // sparse form has to reset the index first, as ensureLineIndex does.
    if (m_saleIndex)
        return;
    SaleIndex index;
    // The sales alone: a sale found by its id must not read every sale's lines.
    const auto& sales = m_workshop.lists().retail().retailSales();
    // The limits start crossed over, so low <= high holds afterwards exactly when at least one
    // sale has an id.
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
    for (const RetailSaleModel& s : sales) {
        if (!s.id)
            continue;
        low = std::min(low, *s.id);
        high = std::max(high, *s.id);
    }
    const bool any = low <= high;
    const qint64 span = any ? high - low + 1 : 0;
    // The dense array is used while it stays in proportion to the list: 100 sales may spread over
    // 100 * 8 + 1024 = 1824 ids before the hash takes over. The qint32 bound is there because
    // ensureLineIndex keeps slot numbers in that type.
    index.sparse = any && (span > qint64(sales.size()) * 8 + 1024 || sales.size() >= kNone || manyLines
                           || span >= qint64(std::numeric_limits<qint32>::max()));
    if (index.sparse) {
        // The sparse form stores positions from the front. They shift when a sale is put in, which
        // is why patchSaleIndex turns a sparse index down.
        for (size_t i = 0; i < sales.size(); ++i)
            if (sales[i].id)
                index.sparseSales.insert(*sales[i].id, i);
        m_saleIndex = std::move(index);
        return;
    }
    // With no ids the result is firstId 0 and no slots, the state patchSaleIndex recognises as an
    // index that has no base id yet.
    index.firstId = any ? low : 0;
    index.saleAt.assign(size_t(span), kNone);
    for (size_t i = 0; i < sales.size(); ++i)
        if (sales[i].id)
            index.saleAt[size_t(*sales[i].id - low)] = quint32(sales.size() - 1 - i);
    m_saleIndex = std::move(index);
}

namespace {

// The patch of a list when it only put rows in, all of them at its front (the new rows of a
// latest-first list): the rows already there kept their positions counted from the end.
const ListPatch* frontInsertions(RecordListModel* model)
{
    // The pointer returned points into the model's own log, so it is good only until the model
    // records its next patch.
    const std::optional<ListPatch>& log = model->lastPatch();
    if (!log || !log->changed.empty() || !log->removed.empty())
        return nullptr;
    // Inserted positions must run 0, 1, 2 without a gap: {0, 1} passes, {0, 2} does not. A patch
    // that inserted nothing passes too and gives a non-null result.
    for (size_t k = 0; k < log->inserted.size(); ++k)
        if (log->inserted[k] != k)
            return nullptr;
    return &*log;
}

// The patch of a list when it only put rows in, anywhere: the rows it names are new.
const ListPatch* insertionsOnly(RecordListModel* model)
{
    const std::optional<ListPatch>& log = model->lastPatch();
    return log && log->changed.empty() && log->removed.empty() ? &*log : nullptr;
}

} // namespace

// Brings the index up to date from the logs of the last reload instead of rebuilding it. False
// means the change cannot be followed; the index may be half changed by then, so the caller has to
// drop it, as patchSaleReads does.
bool RetailSales::patchSaleIndex(bool salesReloaded, bool linesReloaded) const
{
    // With no index there is nothing to correct; the next lookup builds one from the lists as they
    // then are.
    if (!m_saleIndex)
        return true;
    SaleIndex& index = *m_saleIndex;
    if (index.sparse)
        return false;
    const auto& sales = m_workshop.lists().retail().retailSales();
    if (salesReloaded) {
        const std::optional<ListPatch>& log = m_workshop.lists().retail().retailSalesModel()->lastPatch();
        // Rows changed in place keep their places; rows put in must be new sales at the front.
        if (!log || !log->removed.empty())
            return false;
        if (!log->inserted.empty() && !frontInsertions(m_workshop.lists().retail().retailSalesModel()))
            return false;
        // New sales in id order, each above every id the index covers.
        std::vector<size_t> fresh = log->inserted;
        // The list has the newest sale first, while slots can only be added at the high end, so
        // the new rows are taken from the lowest id up.
        std::sort(fresh.begin(), fresh.end(), [&sales](size_t a, size_t b) { return sales[a].id < sales[b].id; });
        for (size_t position : fresh) {
            if (position >= sales.size() || !sales[position].id || sales.size() >= kNone)
                return false;
            const qint64 at = *sales[position].id - index.firstId;
            // An index built over no sales takes its base from the first new id, which then gets
            // slot 0.
            if (index.saleAt.empty() && index.firstId == 0) {
                // Otherwise the id must lie past the last slot, with a gap of at most 1024. With
                // firstId 10 and five slots (ids 10 to 14), id 15 is taken, id 12 falls inside and
                // is refused, and id 1040 is 1025 beyond the end and is refused.
                index.firstId = *sales[position].id;
            } else if (at < qint64(index.saleAt.size()) || at - qint64(index.saleAt.size()) > 1024) {
                return false;
            }
            // Worked out anew because firstId may just have been set; `at` was measured from the
            // old base.
            const size_t slot = size_t(*sales[position].id - index.firstId);
            // Ids skipped between the old end and this sale get kNone, so looking one of them up
            // finds nothing.
            index.saleAt.resize(slot + 1, kNone);
            index.saleAt[slot] = quint32(sales.size() - 1 - position);
            // linesFrom keeps one entry more than saleAt. The new slots start and end at the
            // present end of the grouped lines: they own none until the lines are patched below.
            if (index.linesBuilt)
                index.linesFrom.resize(slot + 2, index.linesFrom.empty() ? 0 : index.linesFrom.back());
        }
    }
    // Runs after the sales were patched, because the lines of a new sale need that sale's slot.
    // Lines that were never grouped are left for ensureLineIndex.
    if (linesReloaded && index.linesBuilt) {
        const auto& items = m_workshop.lists().retail().retailSaleItems();
        const ListPatch* log = frontInsertions(m_workshop.lists().retail().retailSaleItemsModel());
        if (!log || items.size() >= kNone)
            return false;
        // New lines belong to the newest sales: they go to the end of the grouped array, in
        // the order of their sales' slots.
        std::vector<size_t> fresh = log->inserted;
        // The sort brings each sale's lines together in slot order; being stable, it keeps the
        // list order within one sale.
        std::stable_sort(fresh.begin(), fresh.end(), [&items](size_t a, size_t b) { return items[a].saleId < items[b].saleId; });
        // The boundary array has to match the slots exactly, since the loop below reads entry slot
        // + 1 for the last slot as well.
        if (index.linesFrom.size() != index.saleAt.size() + 1)
            return false;
        for (size_t position : fresh) {
            if (position >= items.size())
                return false;
            const qint64 at = items[position].saleId - index.firstId;
            if (at < 0 || at >= qint64(index.saleAt.size()))
                return false;
            // Only the last slots may take lines: a line for an older sale would have to go
            // into the middle of the grouped array.
            const size_t slot = size_t(at);
            // A slot may grow only while it ends where the grouped array ends. With linesFrom {0,
            // 2, 3, 3} and three lines, slots 1 and 2 may take a line, but slot 0 ends at 2 and is
            // refused.
            if (index.linesFrom[slot + 1] != index.lines.size())
                return false;
            index.lines.push_back(quint32(items.size() - 1 - position));
            // All boundaries after this slot move to the new end, so later slots stay empty and
            // can still take their own lines.
            for (size_t k = slot + 1; k < index.linesFrom.size(); ++k)
                index.linesFrom[k] = quint32(index.lines.size());
        }
    }
    return true;
}

// Corrects the kept lookups and sums after the named tables were reloaded. The lists must already
// hold the new rows, and their logs must describe that same reload. A lookup whose change cannot
// be followed is dropped, and its next reader builds it again.
void RetailSales::patchSaleReads(const QStringList& tables) const
{
    const bool sales = tables.contains(QStringLiteral("retail_sales"));
    const bool lines = tables.contains(QStringLiteral("retail_sale_items"));
    const bool returns = tables.contains(QStringLiteral("retail_sale_returns"));
    const bool returnLines = tables.contains(QStringLiteral("retail_sale_return_items"));
    // Done ahead of the profit shares, because patchSaleProfits finds the sale of a return through
    // this index.
    if ((sales || lines) && !patchSaleIndex(sales, lines))
        m_saleIndex.reset();
    // The kept units are sold less returned: a new line of 5 and a new return of 2 for one product
    // add 3. Both logs are checked before either is applied, so the map is never left with half of
    // a reload in it.
    if (m_soldUnits && (lines || returnLines)) {
        const ListPatch* added = lines ? insertionsOnly(m_workshop.lists().retail().retailSaleItemsModel()) : nullptr;
        const ListPatch* taken = returnLines ? insertionsOnly(m_workshop.lists().retail().retailSaleReturnItemsModel()) : nullptr;
        if ((lines && !added) || (returnLines && !taken)) {
            m_soldUnits.reset();
        } else {
            if (added)
                for (size_t position : added->inserted)
                    (*m_soldUnits)[m_workshop.lists().retail().retailSaleItems()[position].productId] += m_workshop.lists().retail().retailSaleItems()[position].quantity;
            if (taken)
                for (size_t position : taken->inserted)
                    (*m_soldUnits)[m_workshop.lists().retail().retailSaleReturnItems()[position].productId] -=
                        m_workshop.lists().retail().retailSaleReturnItems()[position].quantity;
        }
    }
    if (m_returnedBySaleLine && returnLines) {
        // The total is a plain sum per sale line, so it does not matter where in the list the new
        // rows went. Changed or removed rows give no old quantity to take back, and the map is
        // dropped.
        if (const ListPatch* added = insertionsOnly(m_workshop.lists().retail().retailSaleReturnItemsModel())) {
            for (size_t position : added->inserted) {
                const RetailSaleReturnItemModel& r = m_workshop.lists().retail().retailSaleReturnItems()[position];
                (*m_returnedBySaleLine)[r.saleItemId] += r.quantity;
            }
        } else {
            m_returnedBySaleLine.reset();
        }
    }
    // This map stores positions from the end, so rows may only have been added at the front, and
    // the old size plus the new rows has to give the present size.
    if (m_returnsBySale && returns) {
        RecordListModel* model = m_workshop.lists().retail().retailSaleReturnsModel();
        const ListPatch* added = frontInsertions(model);
        const auto& listed = m_workshop.lists().retail().retailSaleReturns();
        if (added && added->sizeBefore + added->inserted.size() == listed.size() && listed.size() < kNone) {
            // From the oldest of the new rows to the newest: each sale's positions stay ascending.
            for (size_t k = added->inserted.size(); k-- > 0;) {
                // With three old rows and two new ones, position 1 is stored as 3 and then
                // position 0 as 4, continuing the ascending order that returnsForRetailSale reads
                // backwards.
                const size_t position = added->inserted[k];
                (*m_returnsBySale)[listed[position].saleId].push_back(quint32(listed.size() - 1 - position));
            }
        } else {
            m_returnsBySale.reset();
        }
    }
    if (m_returnSums && returns) {
        if (const ListPatch* added = insertionsOnly(m_workshop.lists().retail().retailSaleReturnsModel())) {
            for (size_t position : added->inserted) {
                const RetailSaleReturnModel& r = m_workshop.lists().retail().retailSaleReturns()[position];
                // The first return of a sale creates its entry here; later ones add to it.
                RetailSaleFigures::ReturnSums& sums = (*m_returnSums)[r.saleId];
                sums.refund += r.refundAmount;
                sums.cashRefund += r.cashRefundAmount;
                sums.profitImpact += r.profitImpact;
            }
        } else {
            m_returnSums.reset();
        }
    }
    // After the sums: a returned sale's share is worked out from them.
    if (m_saleProfits && (sales || returns) && !patchSaleProfits(sales, returns))
        m_saleProfits.reset();
}

// The shares are kept oldest first, so a sale's slot is its position from the end and new sales
// are appended. False may leave the shares partly updated, and the caller then drops them.
bool RetailSales::patchSaleProfits(bool salesReloaded, bool returnsReloaded) const
{
    SaleProfitShares& profits = *m_saleProfits;
    const auto& sales = m_workshop.lists().retail().retailSales();
    // Takes a position in the present list. The return sums it reads are already patched, or are
    // built afresh from the reloaded returns if they were dropped.
    const auto shareAt = [&](size_t position) {
        return RetailSaleFigures::profitFromSale(sales[position], returnSumsForSale(sales[position].id.toOptional()));
    };
    if (salesReloaded) {
        const std::optional<ListPatch>& log = m_workshop.lists().retail().retailSalesModel()->lastPatch();
        // New sales go in at the front; a sale taken out or moved needs every share again.
        if (!log || !log->removed.empty() || (!log->inserted.empty() && !frontInsertions(m_workshop.lists().retail().retailSalesModel()))
            || profits.size() + log->inserted.size() != sales.size() || log->sizeBefore != profits.size())
            return false;
        const size_t added = log->inserted.size();
        // `changed` holds positions from before the insertion. With 4 shares, 2 new sales and old
        // position 1, the slot is 4 - 1 - 1 = 2 and the row now stands at 3. This has to precede
        // the appending below, which changes profits.size().
        for (size_t before : log->changed)
            profits.set(profits.size() - 1 - before, shareAt(before + added));
        // Goes from the oldest new sale, at position added - 1, to the newest at 0, to keep the
        // oldest-first order.
        for (size_t k = 0; k < added; ++k)
            profits.push_back(shareAt(added - 1 - k));
    }
    // A return changes the share of its sale, not a share of its own. After the sales step the
    // sizes agree again even if both tables were reloaded.
    if (returnsReloaded) {
        const ListPatch* put = insertionsOnly(m_workshop.lists().retail().retailSaleReturnsModel());
        if (!put || profits.size() != sales.size())
            return false;
        for (size_t position : put->inserted) {
            const RetailSaleModel* sale = retailSaleById(m_workshop.lists().retail().retailSaleReturns()[position].saleId);
            // A return whose sale is not in the loaded list has no share to correct.
            if (!sale)
                continue;
            // retailSaleById points into this same list, so the pointer difference is the sale's
            // position.
            const size_t at = size_t(sale - sales.data());
            profits.set(profits.size() - 1 - at, shareAt(at));
        }
    }
    return true;
}

namespace {

// Newest first from 0.0, skipping what lies outside the period: the very sum of
// retailRevenueBetween and retailProfitBetween over the same sales.
double sumOfCounted(const std::vector<double>& shares, const std::vector<char>& counted)
{
    double sum = 0.0;
    // The vectors run oldest first, so counting down visits the newest first. Floating-point
    // addition depends on order, and another direction could differ in the last digits. Empty
    // vectors give 0.0.
    for (size_t k = shares.size(); k-- > 0;)
        if (counted[k])
            sum += shares[k];
    return sum;
}

} // namespace

double RetailSales::PeriodShares::revenueSum() const
{
    return sumOfCounted(revenue, counted);
}

double RetailSales::PeriodShares::profitSum() const
{
    return sumOfCounted(profit, counted);
}

// Writes the figures of the sale at list index `position` into slot `at`, counted from the oldest
// share. `at` may be an existing slot, which is overwritten, or the current size, which appends.
void RetailSales::setShare(PeriodShares& shares, size_t at, size_t position) const
{
    const RetailSaleModel& sale = m_workshop.lists().retail().retailSales()[position];
    const RetailSaleFigures::ReturnSums& sums = returnSumsForSale(sale.id.toOptional());
    // The three vectors grow together so that one slot number is valid in each of them.
    if (at == shares.revenue.size()) {
        shares.revenue.push_back(0.0);
        shares.profit.push_back(0.0);
        shares.counted.push_back(0);
    }
    shares.revenue[at] = RetailSaleFigures::netTotal(sale, sums);
    shares.profit[at] = RetailSaleFigures::profitFromSale(sale, sums);
    // Both ends of the period count. A sale outside it still takes its slot, which keeps slots in
    // step with list positions, and the sums pass over it.
    shares.counted[at] = sale.createdAt >= shares.period.fromMs && sale.createdAt <= shares.period.toMs;
}

// Returns the kept shares while they still describe the same period and the same stretch of the
// list, and otherwise computes them again into `kept`. The reference points into `kept`, so it
// ends when that is replaced or reset.
const RetailSales::PeriodShares& RetailSales::periodShares(std::optional<PeriodShares>& kept, RetailSaleFigures::Period period) const
{
    // The return sums are built by the first read, as the page opens: a first sale of the
    // day would build them otherwise, inside its reload.
    returnSumsBySale();
    const auto& sales = m_workshop.lists().retail().retailSales();
    const RecordSpan<RetailSaleModel> run = RetailSaleFigures::salesCreatedBetween(sales, period.fromMs, period.toMs);
    // An empty run still stands where the period's sales would go.
    const size_t newest = size_t(run.data() - sales.data());
    // The number of sales older than the run. With 10 sales and a run of 3 starting at position 2
    // it is 5. New sales at the front do not alter it, so it can be compared across reloads.
    const size_t oldestFromEnd = sales.size() - newest - run.size();
    // The same period is not enough: sales added to or taken from the run, or from the older part
    // of the list, show up in its size or in oldestFromEnd.
    if (kept && kept->period.fromMs == period.fromMs && kept->period.toMs == period.toMs && kept->oldestFromEnd == oldestFromEnd
        && kept->revenue.size() == run.size())
        return *kept;
    PeriodShares shares;
    shares.period = period;
    shares.oldestFromEnd = oldestFromEnd;
    // Slot 0 gets the run's last row, the oldest, as the appending in setShare and the sums
    // expect.
    for (size_t k = 0; k < run.size(); ++k)
        setShare(shares, k, newest + run.size() - 1 - k);
    kept = std::move(shares);
    return *kept;
}

// Follows a reload in the kept shares slot by slot. It can return false after some slots were
// rewritten, so shares it has refused are not to be used further.
bool RetailSales::patchPeriodShares(PeriodShares& shares, bool salesReloaded, bool returnsReloaded) const
{
    const auto& sales = m_workshop.lists().retail().retailSales();
    if (salesReloaded) {
        RecordListModel* model = m_workshop.lists().retail().retailSalesModel();
        const std::optional<ListPatch>& log = model->lastPatch();
        // Rows changed in place keep their positions from the end; rows put in must be new
        // sales at the front, above the newest one kept.
        if (!log || !log->removed.empty() || (!log->inserted.empty() && !frontInsertions(model))
            || log->sizeBefore + log->inserted.size() != sales.size())
            return false;
        const size_t added = log->inserted.size();
        // One past the newest kept sale, counted from the end of the list.
        const size_t end = shares.oldestFromEnd + shares.revenue.size();
        // New sales can be appended only if the kept run reached the front of the old list. With
        // 10 old sales and a run covering 5 to 7 from the end, `end` is 8; a new sale would be
        // number 10, and slots for 8 and 9 would be missing.
        if (added && end != log->sizeBefore)
            return false;
        for (size_t before : log->changed) {
            if (before >= log->sizeBefore)
                return false;
            // The slot follows from the old size, the row from the new list. With 10 old sales, 2
            // new ones and old position 1, it is 8 from the end and is now read at position 3.
            const size_t fromEnd = log->sizeBefore - 1 - before;
            if (fromEnd >= shares.oldestFromEnd && fromEnd < end)
                setShare(shares, fromEnd - shares.oldestFromEnd, before + added);
        }
        // The oldest new sale is appended first. Passing the present size as the slot is what
        // makes setShare append.
        for (size_t k = added; k-- > 0;)
            setShare(shares, shares.revenue.size(), k);
    }
    if (returnsReloaded) {
        const ListPatch* put = insertionsOnly(m_workshop.lists().retail().retailSaleReturnsModel());
        if (!put)
            return false;
        // Taken again because sales appended above have moved the end of the run.
        const size_t end = shares.oldestFromEnd + shares.revenue.size();
        for (size_t position : put->inserted) {
            const RetailSaleModel* sale = retailSaleById(m_workshop.lists().retail().retailSaleReturns()[position].saleId);
            if (!sale)
                continue;
            // Here the position comes from the present list, so the present size is the one to
            // count from. A sale outside the kept run needs no change.
            const size_t fromEnd = sales.size() - 1 - size_t(sale - sales.data());
            if (fromEnd >= shares.oldestFromEnd && fromEnd < end)
                setShare(shares, fromEnd - shares.oldestFromEnd, size_t(sale - sales.data()));
        }
    }
    return true;
}

// Every sale's share is worked out on the first call; later calls reuse the shares that
// patchSaleProfits keeps current. A size that differs from the list forces a new start.
double RetailSales::totalRetailProfit() const
{
    const auto& sales = m_workshop.lists().retail().retailSales();
    if (!m_saleProfits || m_saleProfits->size() != sales.size()) {
        std::vector<double> profits(sales.size());
        for (size_t i = 0; i < sales.size(); ++i)
            profits[sales.size() - 1 - i] = RetailSaleFigures::profitFromSale(sales[i], returnSumsForSale(sales[i].id.toOptional()));
        m_saleProfits.emplace(std::move(profits));
    }
    return m_saleProfits->total();
}

double RetailSales::SaleProfitShares::total() const
{
    // Rounded up, so shares beyond the last full block get a block of their own, and no shares
    // give no blocks.
    const size_t blocks = (m_shares.size() + kBlock - 1) / kBlock;
    // The blocks a new sale opened are added up for the first time.
    m_blockSums.resize(blocks, 0.0);
    m_fresh.resize(blocks, false);
    // In the order of the list (the newest first), as a sum over the sales adds them: up to a
    // block's sales the very same sum; past it each block's sum so, then the blocks' sums.
    double sum = 0.0;
    for (size_t block = blocks; block-- > 0;) {
        // A block marked fresh is not added up again, so the mark has to be false for every block
        // with a share changed since the last call.
        if (!m_fresh[block]) {
            double blockSum = 0.0;
            const size_t from = block * kBlock;
            // The last block may be partly filled; the smaller bound stops at the shares that
            // exist.
            for (size_t at = std::min(m_shares.size(), from + kBlock); at-- > from;)
                blockSum += m_shares[at];
            m_blockSums[block] = blockSum;
            m_fresh[block] = true;
        }
        sum += m_blockSums[block];
    }
    return sum;
}

// Adds the lines of each sale to the sale index. It is separate from ensureSaleIndex so that
// looking up a sale by id does not cost a pass over all lines.
void RetailSales::ensureLineIndex() const
{
    ensureSaleIndex();
    if (m_saleIndex->linesBuilt)
        return;
    const auto& items = m_workshop.lists().retail().retailSaleItems();
    // The dense form keeps line positions in 32 bits. For a longer list the index is thrown away
    // and built again as sparse, whose line positions are size_t.
    if (!m_saleIndex->sparse && items.size() >= kNone) {
        m_saleIndex.reset();
        ensureSaleIndex(true);
    }
    SaleIndex& index = *m_saleIndex;
    index.linesBuilt = true;
    if (index.sparse) {
        for (size_t i = 0; i < items.size(); ++i)
            index.sparseLines[items[i].saleId].push_back(i);
        return;
    }
    const qint64 span = qint64(index.saleAt.size());
    const qint64 low = index.firstId;
    // Counting sort of the lines by sale: each line's slot once, counts, starts, positions.
    std::vector<qint32> slots(items.size());
    // Each count goes one entry to the right of its slot, so the running sum turns counts into
    // starts. Slots with 2, 0 and 1 lines give {0, 2, 0, 1} and then {0, 2, 2, 3}: slot 1 is empty
    // and slot 2 owns entry 2.
    index.linesFrom.assign(size_t(span) + 1, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const qint64 at = items[i].saleId - low;
        // A line whose sale id lies outside the loaded range gets -1 and stays out of the index.
        slots[i] = at >= 0 && at < span ? qint32(at) : -1;
        if (slots[i] >= 0)
            ++index.linesFrom[size_t(slots[i]) + 1];
    }
    for (size_t i = 1; i < index.linesFrom.size(); ++i)
        index.linesFrom[i] += index.linesFrom[i - 1];
    // The last boundary is the number of lines that found a slot. It exists even with no slots,
    // because linesFrom has one entry more.
    index.lines.resize(index.linesFrom.back());
    // A writing place for each slot, moved on as lines are put in; linesFrom itself must keep the
    // starts.
    std::vector<quint32> next(index.linesFrom.begin(), index.linesFrom.end() - 1);
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] >= 0)
            index.lines[next[size_t(slots[i])]++] = quint32(items.size() - 1 - i);
}

// Returns a pointer into the loaded list, valid until that list changes, or null for a missing or
// unknown id.
const RetailSaleModel* RetailSales::retailSaleById(std::optional<qint64> id) const
{
    if (!id)
        return nullptr;
    ensureSaleIndex();
    const auto& sales = m_workshop.lists().retail().retailSales();
    size_t position = kNone;
    if (m_saleIndex->sparse) {
        const auto it = m_saleIndex->sparseSales.constFind(*id);
        if (it != m_saleIndex->sparseSales.constEnd())
            position = *it;
    } else {
        const qint64 at = *id - m_saleIndex->firstId;
        // A slot holding kNone fails the size test, as a dense index exists only for lists shorter
        // than kNone. With firstId 10 and four sales, id 13 reads slot 3; a value of 2 there gives
        // position 4 - 1 - 2 = 1.
        if (at >= 0 && at < qint64(m_saleIndex->saleAt.size()))
            if (const quint32 fromEnd = m_saleIndex->saleAt[size_t(at)]; fromEnd < sales.size())
                position = sales.size() - 1 - fromEnd;
    }
    return position < sales.size() ? &sales[position] : nullptr;
}

std::vector<RetailSaleItemModel> RetailSales::saleItemsForRetailSale(std::optional<qint64> saleId) const
{
    std::vector<RetailSaleItemModel> out;
    if (!saleId)
        return out;
    ensureLineIndex();
    const auto& items = m_workshop.lists().retail().retailSaleItems();
    if (m_saleIndex->sparse) {
        const auto it = m_saleIndex->sparseLines.constFind(*saleId);
        if (it != m_saleIndex->sparseLines.constEnd())
            for (size_t position : *it)
                out.push_back(items[position]);
    } else {
        // The lines of a slot lie between its own boundary and the next, so both at and at + 1
        // have to be inside linesFrom.
        const qint64 at = *saleId - m_saleIndex->firstId;
        if (at >= 0 && at + 1 < qint64(m_saleIndex->linesFrom.size()))
            for (quint32 k = m_saleIndex->linesFrom[size_t(at)]; k < m_saleIndex->linesFrom[size_t(at) + 1]; ++k)
                out.push_back(items[items.size() - 1 - m_saleIndex->lines[k]]);
    }
    // The engine's order (newest first, then the higher id) over these lines alone.
    return RetailSaleFigures::saleItemsForRetailSale(out, saleId);
}

// Finds the loaded row of a sale the caller holds as a copy, by binary search on time and id,
// which needs no index. The search relies on the comparison being the list's own order.
const RetailSaleModel* RetailSales::retailSaleFor(const RetailSaleModel& sale) const
{
    if (!sale.id)
        return nullptr;
    // The lists are read and patched latest first, then the higher id first.
    const auto& sales = m_workshop.lists().retail().retailSales();
    const auto it = std::lower_bound(sales.begin(), sales.end(), sale, [](const RetailSaleModel& a, const RetailSaleModel& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id.value_or(0) > b.id.value_or(0);
    });
    // lower_bound gives the place where the sale would stand, which may hold another one, so the
    // id decides. When the copy's time differs from the listed row's, the lookup by id still finds
    // it.
    if (it != sales.end() && it->id == sale.id)
        return &*it;
    return retailSaleById(sale.id);
}

std::vector<RetailSaleItemModel> RetailSales::saleItemsForRetailSale(const RetailSaleModel& sale) const
{
    if (!sale.id)
        return {};
    // A sale's lines carry its time: the lines of that instant hold them. When their units do
    // not add up to the sale's count (lines stamped otherwise), the full index answers.
    const auto& items = m_workshop.lists().retail().retailSaleItems();
    // The lines run latest first, so this is the first line that is not newer than the sale.
    const auto first = std::lower_bound(items.begin(), items.end(), sale.createdAt,
                                        [](const RetailSaleItemModel& line, qint64 at) { return line.createdAt > at; });
    std::vector<RetailSaleItemModel> out;
    qint64 units = 0;
    // Different sales can share one instant, hence the test of the sale id on each line.
    for (auto it = first; it != items.end() && it->createdAt == sale.createdAt; ++it) {
        if (it->saleId == *sale.id) {
            out.push_back(*it);
            units += it->quantity;
        }
    }
    // For a sale counting 5 units, lines of 2 and 3 are accepted, while a lone line of 2 sends the
    // question to the index. A sale for which no line was found goes there too.
    if (!out.empty() && units == sale.itemsCount)
        return RetailSaleFigures::saleItemsForRetailSale(out, sale.id);
    return saleItemsForRetailSale(sale.id);
}

// The first call sums the units returned per sale line over all loaded returns; later calls look
// the line up. A line never returned gives 0.
qint64 RetailSales::retailSaleItemReturnedQuantity(const RetailSaleItemModel& line) const
{
    if (!line.id)
        return 0;
    if (!m_returnedBySaleLine) {
        QHash<qint64, qint64> returned;
        for (const RetailSaleReturnItemModel& r : m_workshop.lists().retail().retailSaleReturnItems())
            returned[r.saleItemId] += r.quantity;
        m_returnedBySaleLine = std::move(returned);
    }
    return m_returnedBySaleLine->value(*line.id);
}

// Sold 3 and returned 1 leaves 2; the floor keeps the answer at 0 should the returns exceed the
// line.
qint64 RetailSales::retailSaleItemReturnableQuantity(const RetailSaleItemModel& line) const
{
    return std::max<qint64>(0, line.quantity - retailSaleItemReturnedQuantity(line));
}

const RetailSaleFigures::ReturnSumsBySale& RetailSales::returnSumsBySale() const
{
    if (!m_returnSums)
        m_returnSums = RetailSaleFigures::returnSumsBySale(m_workshop.lists().retail().retailSaleReturns());
    return *m_returnSums;
}

// Finds a sale's returns through a map of positions counted from the end, which patchSaleReads
// extends as returns are added.
std::vector<RetailSaleReturnModel> RetailSales::returnsForRetailSale(std::optional<qint64> saleId) const
{
    if (!saleId)
        return {};
    const auto& listed = m_workshop.lists().retail().retailSaleReturns();
    if (!m_returnsBySale) {
        QHash<qint64, std::vector<quint32>> bySale;
        if (listed.size() < kNone)
            for (size_t fromEnd = 0; fromEnd < listed.size(); ++fromEnd)
                bySale[listed[listed.size() - 1 - fromEnd].saleId].push_back(quint32(fromEnd));
        m_returnsBySale = std::move(bySale);
    }
    std::vector<RetailSaleReturnModel> found;
    // For a list too long for 32-bit positions the map was left empty, so the list itself is
    // searched.
    if (listed.size() >= kNone) {
        for (const RetailSaleReturnModel& r : listed)
            if (r.saleId == *saleId)
                found.push_back(r);
    } else if (const auto it = m_returnsBySale->constFind(*saleId); it != m_returnsBySale->constEnd()) {
        // In the order of the list, as a walk over it finds them.
        for (auto fromEnd = it->rbegin(); fromEnd != it->rend(); ++fromEnd)
            if (*fromEnd < listed.size())
                found.push_back(listed[listed.size() - 1 - *fromEnd]);
    }
    return RetailSaleFigures::returnsForRetailSale(found, saleId);
}

// The reference points into the kept sums or at kNoReturns. It is for immediate use: a change to
// the sums can end it.
const RetailSaleFigures::ReturnSums& RetailSales::returnSumsForSale(std::optional<qint64> saleId) const
{
    if (!saleId)
        return kNoReturns;
    const auto& sums = returnSumsBySale();
    const auto it = sums.constFind(*saleId);
    return it == sums.constEnd() ? kNoReturns : *it;
}

// Works out a return's figures without writing anything. What was refunded earlier goes in, so a
// second return of a sale is split with the first one taken into account. returnRetailSale fills
// its request from this same calculation.
RetailSaleMoney::ReturnFigures RetailSales::previewRetailSaleReturn(const RetailSaleModel& sale,
                                                                         const std::vector<RetailSaleMoney::Request>& requests) const
{
    const RetailSaleFigures::ReturnSums& earlier = returnSumsForSale(sale.id);
    return RetailSaleMoney::returnFigures(sale, requests, earlier.refund, earlier.cashRefund, Clock::instance().nowMs());
}

// Checks the request against the loaded lists, writes it, then reloads. False means a notice was
// shown and no return was recorded; true means it was recorded, even if the reload afterwards
// failed.
bool RetailSales::returnRetailSale(const RetailSaleModel& sale, const RetailReturnQuantities& quantities, const QString& note)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!sale.id) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديد الفاتورة"), QStringLiteral("Could not identify the invoice")));
        return false;
    }

    const std::vector<RetailSaleItemModel> saleLines = saleItemsForRetailSale(sale);
    std::vector<RetailSaleMoney::Request> kept;
    // Adds up what is asked per line, should a line come more than once. With 3 returnable, two
    // entries of 2 reach 4 at the second and are refused, though each alone would pass.
    QHash<qint64, qint64> askedPerLine;
    for (const auto& [lineId, quantity] : quantities) {
        // Entries left at zero are passed over rather than refused; if nothing else remains, the
        // check after the loop asks for a choice.
        if (lineId <= 0 || quantity <= 0)
            continue;
        const auto line = std::find_if(saleLines.begin(), saleLines.end(), [id = lineId](const RetailSaleItemModel& l) { return l.id == id; });
        if (line == saleLines.end()) {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("أحد عناصر الفاتورة غير موجود"), QStringLiteral("One invoice item was not found")));
            return false;
        }
        const qint64 asked = askedPerLine.value(lineId) + quantity;
        if (asked > retailSaleItemReturnableQuantity(*line)) {
            const QString quoted = QStringLiteral("\"%1\"").arg(line->productName);
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("كمية المرتجع أكبر من المتبقي للمنتج "),
                                                QStringLiteral("Return quantity is greater than remaining for "))
                                                 + quoted);
            return false;
        }
        askedPerLine.insert(lineId, asked);
        kept.emplace_back(*line, quantity);
    }
    if (kept.empty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اختر منتجاً واحداً على الأقل للمرتجع"), QStringLiteral("Select at least one item")));
        return false;
    }

    const qint64 now = Clock::instance().nowMs();
    const RetailSaleMoney::ReturnFigures figures = previewRetailSaleReturn(sale, kept);
    RetailSaleReturnModel request;
    // These amounts come from the loaded lists and are what is sent to the store; the row it hands
    // back is the one shown to the user.
    request.saleId = *sale.id;
    request.receiptNo = sale.receiptNo;
    request.refundAmount = figures.refund;
    request.debtReductionAmount = figures.debtReduction;
    request.cashRefundAmount = figures.cashRefund;
    request.costAmount = figures.cost;
    request.profitImpact = figures.profitImpact;
    request.note = note.trimmed();
    request.returnedAt = now;
    request.createdAt = now;

    RetailSaleStore::StoredReturn stored;
    {
        BusyFlag busy(m_workshop);
        try {
            // The figures are worked out again from the stored rows: a sale paid, returned or
            // synced since the lists were loaded splits by what it owes now. The data version
            // rides in the return's own commit, as a sale's does: one sync to the disk, and the
            // return is never stored without it.
            stored = OperationSupport::VersionedWrite::run(m_workshop, now, "a retail return", [&] {
                return RetailSaleStore::insertRetailSaleReturnAndRestock(m_workshop.db(), figures.lines, request);
            });
        } catch (const std::exception& e) {
            const QString code = errorText(e);
            qWarning().noquote() << "Recording a retail return failed:" << code;
            // The type is tested beside the text, so another exception whose message happens to
            // read like a code is still reported as a general failure.
            if (code == u"RETURN_QUANTITY_INVALID" && dynamic_cast<const StoreError*>(&e))
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("لا يمكن إرجاع كمية أكبر من المتبقي في الفاتورة"),
                                                    QStringLiteral("Cannot return more than the remaining invoice quantity")));
            else if (code == u"RETAIL_PRODUCT_NOT_FOUND" && dynamic_cast<const StoreError*>(&e))
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("أحد المنتجات لم يعد موجوداً في المخزون"), QStringLiteral("A product was not found")));
            else if (code == u"RETAIL_SALE_NOT_FOUND" && dynamic_cast<const StoreError*>(&e))
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("لم تعد هذه الفاتورة موجودة"), QStringLiteral("This invoice no longer exists")));
            else if (code == u"RETAIL_SALE_ITEM_NOT_FOUND" && dynamic_cast<const StoreError*>(&e))
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("أحد عناصر الفاتورة غير موجود"), QStringLiteral("One invoice item was not found")));
            else
                m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل المرتجع"), QStringLiteral("Could not save return"))
                                                     + QStringLiteral(": ") + code);
            return false;
        }

        // Committed: a failing reload is a notice of its own, never a failed return, or a
        // second confirm would restock and refund twice.
        QString reloadFailure;
        try {
            m_workshop.loadData();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Reload after a retail return failed:" << e.what();
            reloadFailure = tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                            + QStringLiteral(": ") + errorText(e);
        }
        // Sent even after a failed reload, because the return is already committed.
        m_events.catalogueChanged.notify();
        // The amounts shown are those of the stored row, which may differ from the request. When
        // both kinds are present the cash part is named: a refund of 50 with 20 in cash reads as a
        // cash refund of 20.
        const RetailSaleReturnModel& row = stored.header;
        m_workshop.showSnack(tr(QStringLiteral("تم المرتجع"), QStringLiteral("Return saved")),
                             row.cashRefundAmount > 0
                                 ? tr(QStringLiteral("تم تسجيل المرتجع • المبلغ المسترد "), QStringLiteral("Return saved • Cash refund "))
                                       + m_workshop.regional()->formatMoney(row.cashRefundAmount)
                                 : tr(QStringLiteral("تم تسجيل المرتجع وخفض الدين "), QStringLiteral("Return saved and debt reduced by "))
                                       + m_workshop.regional()->formatMoney(row.debtReductionAmount),
                             false);
        if (!reloadFailure.isEmpty())
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), reloadFailure);
    }
    return true;
}

// Records a later payment in stages: quick checks on the loaded figures, the write, where the
// stored rows decide, and then the correction of the listed row and the reload. True means the
// payment was written, whatever became of the reload.
bool RetailSales::addRetailSalePayment(const RetailSaleModel& sale, double amount)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const auto cannotRecord = [this, &errorTitle] {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل الدفعة لهذا الدين"),
                                            QStringLiteral("Cannot record payment for this debt")));
    };
    if (!sale.id) {
        cannotRecord();
        return false;
    }
    const auto settled = [this] {
        m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                             tr(QStringLiteral("لا يوجد مبلغ متبقي على هذا البيع"), QStringLiteral("No remaining amount for this sale")),
                             false);
    };
    const auto tooMuch = [this, &errorTitle](double remaining) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("المبلغ أكبر من المتبقي (%1)"), QStringLiteral("Amount is greater than remaining (%1)"))
                                             .arg(m_workshop.regional()->formatMoney(remaining)));
    };
    // A first answer from the loaded figures; the stored rows have the last word below.
    const double remaining = RetailSaleFigures::remaining(sale, returnSumsForSale(sale.id));
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {amount}))
        return false;
    // The rounded amount is the one checked and stored, so an amount that rounds to zero is
    // refused below.
    const double paying = roundMoney2(amount);
    // Tested ahead of the amount, so a sale with nothing left to pay gets the information notice
    // whatever was typed.
    if (remaining <= kMoneyTolerance) {
        settled();
        return false;
    }
    if (paying <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"),
                                            QStringLiteral("Enter a valid amount greater than zero")));
        return false;
    }
    // The tolerance lets through an amount that exceeds the rest by no more than a rounding
    // difference.
    if (paying > remaining + kMoneyTolerance) {
        tooMuch(remaining);
        return false;
    }

    BusyFlag busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    RetailSaleStore::PaymentOutcome outcome;
    // Where the sale stands in the list, when the list holds the sales as stored: the payment
    // writes the sale's paid amount alone, and the reload then changes the listed row rather
    // than reading the sale back.
    std::optional<size_t> heldAt;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "a retail payment");
        // Asked before the payment is written, because afterwards the stored row no longer equals
        // the listed one.
        heldAt = m_workshop.listReads().heldRowAt("retail_sales", m_workshop.lists().retail().retailSales(), *sale.id, sale.createdAt);
        outcome = RetailSaleStore::recordRetailSalePayment(m_workshop.db(), *sale.id, paying);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a retail sale payment failed:" << errorText(e);
        // A sale that is gone means the loaded list is out of date, so it is reloaded. Any other
        // error says nothing about the list and is just reported.
        if (const auto* store = dynamic_cast<const StoreError*>(&e); store && store->code() == u"RETAIL_SALE_NOT_FOUND") {
            // Deleted or replaced by a sync since the list was loaded: show the lists as stored.
            reloadAfterWrite("a refused retail payment");
            cannotRecord();
            return false;
        }
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Failed to record payment"))
                                             + QStringLiteral(": ") + errorText(e));
        return false;
    }
    // The store can decline without throwing. The notice then uses its remainingBefore, since the
    // `remaining` worked out above passed the checks and is evidently out of date.
    if (!outcome.recorded) {
        // Another payment or a return reached the sale since the lists were loaded.
        reloadAfterWrite("a refused retail payment");
        if (outcome.remainingBefore <= kMoneyTolerance)
            settled();
        else
            tooMuch(outcome.remainingBefore);
        return false;
    }
    // Has to come before the reload that makes use of it. The value set is the sale's paid amount
    // from the store's outcome, not the single payment. Without a held position nothing is noted.
    if (heldAt)
        m_workshop.listReads().noteRetailSalesChangedInPlace(
            {*sale.id}, [paid = outcome.paidAmount](RetailSaleModel& listed) { listed.paidAmount = paid; }, {*heldAt});
    // Written: a retry after a failed reload would pay twice, so it stays done.
    const QString reloadFailure = reloadAfterWrite("a retail payment");
    // A failed reload is passed along with the success notice, and the result stays true.
    showDone(tr(QStringLiteral("تم تسجيل الدفعة بنجاح"), QStringLiteral("Payment recorded successfully")), reloadFailure);
    return true;
}
