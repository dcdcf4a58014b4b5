/*
 * Pins how the parts picker scores, filters and orders parts, then how its state object tracks a
 * selection. The first tests call the scoring and filter functions directly on small hand-built
 * lists; the later ones open a picker in multi or single mode and read back its counts, ids and
 * rows. Most expectations depend on order, so the input lists are arranged to make a wrong
 * ordering visible.
 */
#include "inventory/pickers/inventory_parts_picker_state.h"

#include <gtest/gtest.h>

namespace {

InventoryItemModel part(qint64 id, const char* name, const char* sku, qint64 quantity, qint64 minQuantity = 0,
                        double unitCost = 0)
{
    InventoryItemModel item;
    item.id = id;
    item.name = QString::fromUtf8(name);
    item.sku = QString::fromUtf8(sku);
    item.quantity = quantity;
    item.minQuantity = minQuantity;
    item.unitCost = unitCost;
    return item;
}

// Keeps the order of the items, so comparing the result checks ranking as well as membership.
QStringList names(const std::vector<InventoryItemModel>& items)
{
    QStringList list;
    for (const InventoryItemModel& i : items)
        list << i.name;
    return list;
}

} // namespace

TEST(InventoryPartsPicker, QueryRanksStockCodeThenNameMatches)
{
    // Equal stock keeps quantity out of the ranking. The input runs in the reverse of the expected
    // order, so a filter that doesn't sort would fail. "Cable" matches through the "ab" inside it.
    const std::vector<InventoryItemModel> parts = {part(1, "Cable", "", 2), part(2, "Ab", "", 2), part(3, "Screen", "AB", 2)};
    EXPECT_EQ(scoreInventoryPart(parts[2], QStringLiteral("ab"), false, true), 289);
    EXPECT_EQ(scoreInventoryPart(parts[1], QStringLiteral("ab"), false, true), 239);
    EXPECT_EQ(names(filterInventoryParts(parts, QStringLiteral("ab"), 0, {}, true)),
              (QStringList{QStringLiteral("Screen"), QStringLiteral("Ab"), QStringLiteral("Cable")}));
}

TEST(InventoryPartsPicker, EmptySearchListsStockFirstEachInNameOrder)
{
    // Having stock matters, not how much: "c" with 1 unit comes before "d" with 3. The
    // default-built item must not appear in the result.
    const std::vector<InventoryItemModel> parts = {part(1, "b", "", 0), part(2, "d", "", 3), part(3, "a", "", 0),
                                                   part(4, "c", "", 1), InventoryItemModel{}};
    EXPECT_EQ(names(filterInventoryParts(parts, QString(), 0, {}, true)),
              (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(InventoryPartsPicker, LowStockKeepsPartsAtOrBelowTheirMinimum)
{
    // 0 units against a minimum of 0 counts as low, while 6 against 5 does not. Filter 2 keeps the
    // low part, and filter 1 leaves out the empty one.
    const std::vector<InventoryItemModel> parts = {part(1, "Empty", "", 0, 0), part(2, "Plenty", "", 6, 5)};
    EXPECT_EQ(names(filterInventoryParts(parts, QString(), 2, {}, true)), QStringList{QStringLiteral("Empty")});
    EXPECT_EQ(names(filterInventoryParts(parts, QString(), 1, {}, true)), QStringList{QStringLiteral("Plenty")});
}

TEST(InventoryPartsPicker, ChosenIdsOutsideTheOfferCountButAreNotReturned)
{
    InventoryPartsPickerState picker;
    // Of the ids passed in, 99 counts once despite being repeated and 0 is dropped, giving a count
    // of 2. Part 99 is not on offer, so it is missing from the returned ids.
    picker.open({part(1, "Screen", "", 1, 0, 12.5), part(2, "Battery", "", 1, 0, 3.25)}, {2, 99, 99, 0});
    EXPECT_EQ(picker.selectedCount(), 2);
    EXPECT_TRUE(picker.canConfirm());
    EXPECT_EQ(picker.selectedItemIds(), (QVariantList{2.0}));
    picker.toggleItem(1);
    EXPECT_EQ(picker.selectedItemIds(), (QVariantList{1.0, 2.0}));
    // 12.5 + 3.25; the chosen id 99 has no offered part and adds no cost.
    EXPECT_DOUBLE_EQ(picker.selectedCostTotal(), 15.75);
}

TEST(InventoryPartsPicker, SinglePickerMarksTheCallersPartWithoutRankingItHigher)
{
    InventoryPartsPickerState picker;
    InventoryItemModel noId = part(0, "Loose", "", 5);
    // Empties the optional id, which is not the same as an id of 0. Such a part can't be chosen,
    // so the offered count stays at 2.
    noId.id.reset();
    // Equal scores for "screen": the marked part keeps its name order (multi would add 6).
    picker.openSingle({part(1, "Screen A", "", 3), part(2, "Screen B", "", 3), noId}, 2);
    EXPECT_FALSE(picker.multi());
    EXPECT_EQ(picker.offeredCount(), 2);
    picker.setQuery(QStringLiteral("screen"));
    const QVariantList rows = picker.rows();
    // Stops the test here if a row is missing, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Screen A"));
    EXPECT_FALSE(rows[0].toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_TRUE(rows[1].toMap().value(QStringLiteral("selected")).toBool());

    // A supplier-only match is kept and scored 15, plus 4 in stock.
    InventoryItemModel viaSupplier = part(7, "Flex", "", 1);
    // The query matches neither the name nor the empty stock code, so the score comes from the
    // supplier alone.
    viaSupplier.supplierName = QStringLiteral("Rafidain");
    EXPECT_EQ(scoreInventoryPart(viaSupplier, QStringLiteral("rafi"), false, false), 19);
    EXPECT_EQ(names(filterInventoryParts({viaSupplier}, QStringLiteral("rafi"), 0, {}, false)), QStringList{QStringLiteral("Flex")});
}
