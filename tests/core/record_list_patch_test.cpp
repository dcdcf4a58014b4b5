/*
 * Checks that patching written rows into a RecordList gives the same list as reading everything
 * again, or that the patch refuses. Each case applies its writes twice: to a plain vector that is
 * sorted again and read whole, and through patch with the current rows and their keys. The two
 * lists are then compared as text. Since rows are ordered by time alone, equal times are what puts
 * a place in doubt.
 */
#include "core/record_list_model.h"
#include "data/retail_records.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Returns ordered by their time alone, newest first: two rows may share their place, which a
// patch must refuse rather than guess.
const TableOrder& byTimeAlone()
{
    // OrderKeys is given the address of this order, so it is static and outlives the lists built
    // from it.
    static const TableOrder order = [] {
        TableOrder o;
        o.table = QStringLiteral("retail_sale_returns");
        o.orderBy = QStringLiteral("returnedAt DESC");
        o.terms.push_back(OrderTerm{QStringLiteral("returnedAt"), false, true});
        return o;
    }();
    return order;
}

// The other fields are derived from the id, so mixed-up rows show: id 3 at 700 gets sale 30,
// receipt R-3 and refund 3.25.
RetailSaleReturnModel returnAt(qint64 id, qint64 at)
{
    RetailSaleReturnModel r;
    r.id = id;
    r.saleId = id * 10;
    r.receiptNo = QStringLiteral("R-%1").arg(id);
    r.note = QStringLiteral("note %1").arg(id);
    r.refundAmount = double(id) + 0.25;
    r.returnedAt = at;
    r.createdAt = at;
    return r;
}

// One value for the one term of byTimeAlone; the two must change together.
std::vector<OrderValue> keyOf(const RetailSaleReturnModel& r) { return {OrderValue::fromInteger(r.returnedAt)}; }

// A list read whole from `rows` (already in the order).
void readWhole(RecordList<RetailSaleReturnModel>& list, const std::vector<RetailSaleReturnModel>& rows)
{
    OrderKeys keys(&byTimeAlone());
    for (const RetailSaleReturnModel& r : rows) {
        const std::vector<OrderValue> key = keyOf(r);
        // The callback rebuilds the key of row i from rows, so keys must be appended in the same
        // order as the rows, index for index.
        keys.append(key.data(), true, [&rows](size_t i) { return keyOf(rows[i]); });
    }
    list.replace(rows, std::move(keys));
}

// One line per row, such as 5@500:R-5:note 5. Fields left out of it, the refund among them, are
// not compared.
QStringList listed(const RecordList<RetailSaleReturnModel>& list)
{
    QStringList out;
    for (const RetailSaleReturnModel& r : list.records())
        out << QStringLiteral("%1@%2:%3:%4").arg(r.id.value_or(-1)).arg(r.returnedAt).arg(r.receiptNo, r.note);
    return out;
}

struct PatchCase : NamedCase
{
    // An id listed here but absent from written stands for a deleted row.
    std::vector<qint64> ids;  // the rows written, ascending
    std::vector<std::pair<qint64, qint64>> written;  // each written row still stored: id, its time now
    bool placed;  // whether the patch can place them without doubt
};

class OneRowPatch : public ::testing::TestWithParam<PatchCase>
{
};

// Rows listed at times 900, 800, ... 100 (ids 1 to 9); the rows written are patched in and
// the list must equal one read whole from the rows as they are now, or the patch refuses.
TEST_P(OneRowPatch, EqualsAWholeReadOrRefuses)
{
    std::vector<RetailSaleReturnModel> stored;
    for (qint64 id = 1; id <= 9; ++id)
        stored.push_back(returnAt(id, 1000 - 100 * id));
    RecordList<RetailSaleReturnModel> list;
    readWhole(list, stored);
    ASSERT_TRUE(list.canPatch());

    std::vector<ReadRow<RetailSaleReturnModel>> current;
    for (const auto& [id, at] : GetParam().written) {
        RetailSaleReturnModel r = returnAt(id, at);
        // The new note exposes a stale row even when its time, and so its place, did not change.
        r.note = QStringLiteral("written %1").arg(id);
        current.push_back({r, keyOf(r)});
        // The old copy goes before the new one is added, so a moved row is not listed twice. For a
        // new id nothing matches and nothing is removed.
        stored.erase(std::remove_if(stored.begin(), stored.end(), [id](const auto& s) { return s.id == id; }), stored.end());
        stored.push_back(r);
    }
    for (qint64 id : GetParam().ids)
        if (std::none_of(GetParam().written.begin(), GetParam().written.end(), [id](const auto& w) { return w.first == id; }))
            stored.erase(std::remove_if(stored.begin(), stored.end(), [id](const auto& s) { return s.id == id; }), stored.end());
    // The order is newest first. In the cases that reach the comparison the times are distinct, so
    // it has one possible result.
    std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.returnedAt > b.returnedAt; });

    const bool placed = list.patch(GetParam().ids, std::move(current));
    EXPECT_EQ(placed, GetParam().placed);
    if (!placed)
        return;
    RecordList<RetailSaleReturnModel> whole;
    readWhole(whole, stored);
    EXPECT_EQ(listed(list), listed(whole));
    EXPECT_TRUE(list.canPatch());
    ASSERT_TRUE(list.lastPatch().has_value());
}

// A new row at 450 fits between id 5 at 500 and id 6 at 400. At 500 it ties with id 5 and is
// refused, as is id 2 moved to 300, the time of id 7. Two new rows both at 5000 are refused
// although no listed row has that time, because their order between themselves is unknown.
INSTANTIATE_TEST_SUITE_P(
    Rows, OneRowPatch,
    ::testing::Values(PatchCase{{"NewRowAtTheTop"}, {10}, {{10, 5000}}, true},
                      PatchCase{{"NewRowInTheMiddle"}, {10}, {{10, 450}}, true},
                      PatchCase{{"NewRowAtTheBottom"}, {10}, {{10, 5}}, true},
                      PatchCase{{"NewRowSharesTheTopRowsTime"}, {10}, {{10, 900}}, false},
                      PatchCase{{"NewRowSharesAMiddleRowsTime"}, {10}, {{10, 500}}, false},
                      PatchCase{{"NewRowSharesTheBottomRowsTime"}, {10}, {{10, 100}}, false},
                      PatchCase{{"TwoNewRowsAtOneInstant"}, {10, 11}, {{10, 5000}, {11, 5000}}, false},
                      PatchCase{{"TwoNewRowsAtTheTop"}, {10, 11}, {{10, 5000}, {11, 6000}}, true},
                      PatchCase{{"RowMovesUpToTheTop"}, {7}, {{7, 5000}}, true},
                      PatchCase{{"RowMovesDownToTheBottom"}, {2}, {{2, 5}}, true},
                      PatchCase{{"RowWrittenAgainInPlace"}, {5}, {{5, 500}}, true},
                      PatchCase{{"RowMovesOntoAnotherRowsTime"}, {2}, {{2, 300}}, false},
                      PatchCase{{"RowDeleted"}, {4}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
