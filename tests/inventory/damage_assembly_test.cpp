/*
 * Exercises writing off damaged parts and assembling parts into retail products, against a real
 * store file. Most tests seed rows with SQL, call loadData so the loaded lists match, run an
 * operation through ops(), then check the stored rows, the loaded lists and the last message.
 * Seeding therefore comes before loadData, and a change made after it deliberately leaves the
 * lists stale. Refusals are proved by comparing snapshot() from before and after the call. The
 * last suite calls AssemblyStore directly and checks the code of the StoreError it throws.
 */
#include "inventory_fixture.h"

#include "data/assembly_store.h"
#include "data/damage_store.h"
#include "data/store_error.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_codes.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

QString codeOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const StoreError& e) {
        return e.code();
    }
    return QStringLiteral("<none>");
}

// Damages and assemblies over a real store file; a second connection to the same file
// changes stock behind the loaded lists the way a sync or a second window would.
class DamageAssembly : public InventoryFixture
{
public:
    using InventoryFixture::db;
    using InventoryFixture::store;

    // addPart sets only name, location and code, so quantity and cost follow in an UPDATE. The row
    // is unknown to the loaded lists until the test calls loadData.
    qint64 part(const QString& name, qint64 quantity, double cost)
    {
        const qint64 id = addPart(name);
        db().execute(QStringLiteral("UPDATE inventory_items SET quantity = ?, unitCost = ? WHERE id = ?"), {quantity, cost, id});
        return id;
    }
    // The sell price is fixed at 50 so that a test can show an assembly leaves it alone while it
    // replaces the cost.
    qint64 product(const QString& name, qint64 quantity, const QString& sku = {})
    {
        const qint64 id = addProduct(name, std::nullopt, sku);
        db().execute(QStringLiteral("UPDATE retail_products SET quantity = ?, sellPrice = 50 WHERE id = ?"), {quantity, id});
        return id;
    }
    qint64 stock(qint64 id) { return db().queryCount(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {id}); }
    qint64 onShelf(qint64 id) { return db().queryCount(QStringLiteral("SELECT quantity FROM retail_products WHERE id = ?"), {id}); }
    // The table name is pasted into the text because an SQL parameter can stand for a value but
    // not for a table. Callers pass literals.
    qint64 rows(const char* table) { return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
    // Every stock figure and row count, to show a refusal changed nothing.
    QString snapshot()
    {
        // Each query is ordered by id, so two snapshots of the same rows give the same text and
        // can be compared as strings.
        QStringList parts;
        for (const SqlRow& r : db().query(QStringLiteral("SELECT id, quantity FROM inventory_items ORDER BY id"), {}))
            parts << QStringLiteral("i%1=%2").arg(r.value(0).toInteger()).arg(r.value(1).toInteger());
        // Name and cost price are included beside the quantity because an assembly may rewrite
        // both on an existing product.
        for (const SqlRow& r : db().query(QStringLiteral("SELECT id, quantity, name, costPrice FROM retail_products ORDER BY id"), {}))
            parts << QStringLiteral("p%1=%2/%3/%4").arg(r.value(0).toInteger()).arg(r.value(1).toInteger()).arg(r.value(2).toText()).arg(r.value(3).toReal());
        parts << QString::number(rows("inventory_assemblies")) << QString::number(rows("inventory_damages"));
        // The row count alone would miss an assembly edited in place, so its component list and
        // produced quantity are part of the text too.
        for (const SqlRow& r : db().query(QStringLiteral("SELECT componentsJson, quantityProduced FROM inventory_assemblies ORDER BY id"), {}))
            parts << r.value(0).toText() + QString::number(r.value(1).toInteger());
        return parts.join(u' ');
    }
    std::unique_ptr<SqlConnection> secondConnection()
    {
        // The caller owns the connection. In `secondConnection()->execute(...)` the temporary
        // pointer dies at the end of the statement, so this connection is closed before the
        // operation under test starts writing.
        return std::make_unique<SqlConnection>(store().databaseDirectoryPath() + QStringLiteral("/korvanta.db"),
                                               SqlConnection::Mode::ReadWrite);
    }
    InventoryAssemblyInput input(const QString& name, qint64 produced, std::vector<std::pair<qint64, qint64>> components)
    {
        // finalProductId and extraUnitCost keep their defaults. Tests that edit an assembly set
        // the product id themselves.
        InventoryAssemblyInput in;
        in.finalName = name;
        in.quantityProduced = produced;
        in.components = std::move(components);
        return in;
    }
    const InventoryAssemblyModel& onlyAssembly()
    {
        // EXPECT is used because ASSERT can't appear in a function that returns a value. The
        // result refers into the loaded list, so tests that need the values from before a change
        // take a copy.
        EXPECT_EQ(workshop().lists().stock().inventoryAssemblies().size(), 1u);
        return workshop().lists().stock().inventoryAssemblies().front();
    }
    QString tr(const char* ar, const char* en) { return workshop().tr(QString::fromUtf8(ar), QString::fromUtf8(en)); }
};

// --- damages ------------------------------------------------------------------------------

TEST_F(DamageAssembly, StockedDamageDownToZeroThenOneMoreIsRefused)
{
    // All 3 pieces are written off at 12.5 each, so the loss is 3 × 12.5 = 37.5. Doubles hold
    // these values exactly, which lets EXPECT_EQ compare them.
    const qint64 screen = part(QStringLiteral("Screen"), 3, 12.5);
    workshop().loadData();
    ASSERT_TRUE(ops().damages().addInventoryDamage(0, 0, QString(), screen, QStringLiteral(" cracked "), 12.5, 3,
                                         InventoryDamageResolution::WorkshopLoss));
    EXPECT_EQ(stock(screen), 0);
    const InventoryDamageModel& d = workshop().lists().stock().inventoryDamages().front();
    EXPECT_EQ(d.totalCost, 37.5);
    // The 0 passed as the device id is kept as "no device", not as a link to a device numbered 0.
    EXPECT_FALSE(d.deviceId.has_value());
    EXPECT_EQ(d.note, QStringLiteral("cracked"));
    EXPECT_EQ(d.damagedAt, clock.nowMs());
    EXPECT_EQ(ops().damages().totalInventoryDamageLoss(), 37.5);
    // The amount is formatted by the workshop's own regional settings, so the check doesn't depend
    // on how money is written.
    EXPECT_TRUE(lastSnack().endsWith(workshop().regional()->formatMoney(37.5))) << lastSnack().toStdString();

    // The loaded list already shows 0 here, so one more piece gets the "larger than available
    // stock" message. The store's own refusal is worded differently, which lets the tests tell the
    // two checks apart.
    const QString before = snapshot();
    EXPECT_FALSE(ops().damages().addInventoryDamage(0, 0, QString(), screen, QString(), 12.5, 1, InventoryDamageResolution::WorkshopLoss));
    EXPECT_EQ(lastSnack(), QStringLiteral("Damaged quantity is larger than available stock"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DamageAssembly, StaleListIsRefusedByTheStore)
{
    const qint64 screen = part(QStringLiteral("Screen"), 4, 10);
    workshop().loadData();
    // The loaded list still says 4, so a damage of 2 gets past the check on the list. Only the
    // stored quantity of 1 can refuse it, which shows that the write checks the stock again.
    secondConnection()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 1 WHERE id = ?"), {screen});
    const QString before = snapshot();
    EXPECT_FALSE(ops().damages().addInventoryDamage(0, 0, QString(), screen, QString(), 10, 2, InventoryDamageResolution::ReturnToSupplier));
    EXPECT_EQ(lastSnack(), QStringLiteral("Not enough stock to record damage"));
    EXPECT_EQ(snapshot(), before);
    // The busy state has to end on the failing path as well as after a success.
    EXPECT_FALSE(workshop().status().isBusy());

    // With the row gone the same kind of call must report a missing item, not short stock.
    secondConnection()->execute(QStringLiteral("DELETE FROM inventory_items WHERE id = ?"), {screen});
    EXPECT_FALSE(ops().damages().addInventoryDamage(0, 0, QString(), screen, QString(), 10, 1, InventoryDamageResolution::ReturnToSupplier));
    EXPECT_EQ(lastSnack(), QStringLiteral("Inventory item was not found"));
    EXPECT_EQ(rows("inventory_damages"), 0);
}

TEST_F(DamageAssembly, ManualTicketDamageTouchesNoStockAndRefusesACountPastTheLimit)
{
    // This part is never named in the damage. It is here so that its unchanged quantity of 4 can
    // show that manual damage leaves stock alone.
    const qint64 screen = part(QStringLiteral("Screen"), 4, 10);
    // The damage's ticket is stored: a damage names a ticket that exists.
    DeviceModel ticket;
    ticket.ticketId = QStringLiteral("T-1");
    // insertDevice returns whatever id the store gave, and the UPDATE moves the row to 42 so the
    // calls below can name a fixed ticket.
    db().execute(QStringLiteral("UPDATE devices SET id = 42 WHERE id = ?"), {store().tickets().insertDevice(ticket)});
    workshop().loadData();
    // With neither a device id nor a ticket number there is nothing to link the damage to, so it
    // is refused even though the part name and count are valid.
    EXPECT_FALSE(ops().damages().addManualDeviceDamage(0, std::nullopt, QString(), QStringLiteral("LCD"), QString(), 1, 1,
                                             InventoryDamageResolution::WorkshopLoss));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not link damage to the device"));
    // Past the stock limit the count is refused, never held at it.
    EXPECT_FALSE(ops().damages().addManualDeviceDamage(0, 42, QStringLiteral(" T-1 "), QStringLiteral("  "), QString(), 1, 12'000'000,
                                             InventoryDamageResolution::WorkshopLoss));
    EXPECT_EQ(lastSnack(), QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    EXPECT_EQ(rows("inventory_damages"), 0);
    // The largest accepted count. At a cost of 1 the total is also 9,999,999. The ticket number is
    // trimmed, and a part name of blanks is replaced by "Manual part".
    ASSERT_TRUE(ops().damages().addManualDeviceDamage(0, 42, QStringLiteral(" T-1 "), QStringLiteral("  "), QString(), 1, 9'999'999,
                                            InventoryDamageResolution::WorkshopLoss));
    const InventoryDamageModel& d = workshop().lists().stock().inventoryDamages().front();
    EXPECT_EQ(d.quantity, 9'999'999);
    EXPECT_EQ(d.totalCost, 9'999'999);
    // Item id 0 marks a damage that belongs to no stocked part.
    EXPECT_EQ(d.itemId, 0);
    EXPECT_EQ(d.deviceId, 42);
    EXPECT_EQ(d.deviceTicketId, QStringLiteral("T-1"));
    EXPECT_EQ(d.itemName, QStringLiteral("Manual part"));
    EXPECT_EQ(stock(screen), 4);
}

TEST_F(DamageAssembly, DeviceDamageOpenerMatchesTheTicketsStockedPart)
{
    // A part the ticket doesn't name, added first, so a matcher that simply took the first stocked
    // part would fail.
    part(QStringLiteral("Screen"), 2, 10);
    const qint64 battery = part(QStringLiteral("battery "), 1, 8);
    DeviceModel device;
    device.id = 5;
    // The text splits into "glass", "battery" and "flex", and only the second has a part. It
    // matches although the stored name is "battery " with a trailing blank and the ticket writes a
    // capital B.
    device.partName = QStringLiteral("Glass + Battery، Flex");
    device.partFromInventory = true;
    device.partCost = 30.0;
    workshop().loadData();
    const InventoryItemModel* matched = ops().damages().matchDevicePart(device);
    ASSERT_TRUE(matched);
    EXPECT_EQ(*matched->id, battery);
    // The name still matches, but a ticket whose part did not come from inventory must never be
    // tied to a stocked one.
    device.partFromInventory = false;
    EXPECT_EQ(ops().damages().matchDevicePart(device), nullptr);

    // Nobody shows pages: the opener says so rather than waiting for a form forever.
    EXPECT_FALSE(ops().damages().requestDeviceDamageForm(device));
    std::vector<std::pair<double, double>> asked;
    // Having a receiver for the signal is what changes the answer: the same request was refused
    // above while nothing was connected. The flag is set back to true afterwards, since it was
    // cleared for the check before.
    QObject::connect(&ops(), &InventoryOperations::damageFormRequested, [&asked](double item, double dev) { asked.emplace_back(item, dev); });
    device.partFromInventory = true;
    EXPECT_TRUE(ops().damages().requestDeviceDamageForm(device));
    ASSERT_EQ(asked.size(), 1u);
    // The signal carries both ids as doubles, the matched part first and the device second.
    EXPECT_EQ(asked[0], std::make_pair(double(battery), 5.0));
}

// One row of the table for opening the damage form. The first string of each brace list fills the
// NamedCase base. `partInStock` counts only when `anyPart` is true, because otherwise no part is
// added at all.
struct OpeningCase : NamedCase
{
    bool anyPart;
    bool partInStock;
    QString ticketPart;
    double ticketCost;
    const char* notice;  // empty: the form opens
};

class DamageFormOpening : public DamageAssembly, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DamageFormOpening, RefusesOnlyWhenThereIsNothingToWriteOff)
{
    const OpeningCase& c = GetParam();
    if (c.anyPart)
        part(QStringLiteral("Screen"), c.partInStock ? 1 : 0, 5);
    workshop().loadData();
    DeviceModel device;
    device.id = 1;
    device.partName = c.ticketPart;
    // A cost of 0 in the table means the field is left as the model creates it.
    if (c.ticketCost > 0)
        device.partCost = c.ticketCost;
    // An empty notice means the form may open. The next check then also demands that no message
    // was shown, so an opening that still complains fails.
    EXPECT_EQ(ops().damages().canOpenDamageForm(&device), QByteArray(c.notice).isEmpty());
    EXPECT_EQ(lastSnack(), QString::fromLatin1(c.notice));
}

// A part in stock, a part name on the ticket or a ticket cost above 0 is each enough to open the
// form. With none of them, the message depends on whether any part exists. NothingInStock gives a
// single blank as the ticket part, which counts as no name, while TicketCostOnly opens although
// its one part has quantity 0.
INSTANTIATE_TEST_SUITE_P(Damage, DamageFormOpening, ::testing::Values(
    OpeningCase{"NoPartsNoTicketPart", false, false, QString(), 0, "Add an inventory item first before recording damage"},
    OpeningCase{"NothingInStock", true, false, QStringLiteral(" "), 0, "No stocked spare parts are available to mark as damaged"},
    OpeningCase{"TicketPartWithoutStock", false, false, QStringLiteral("LCD"), 0, ""},
    OpeningCase{"TicketCostOnly", true, false, QString(), 35, ""},
    OpeningCase{"PartInStock", true, true, QString(), 0, ""}),
    CaseName());

struct SplitCase : NamedCase
{
    QString partName;
    QStringList names;
};

class TicketPartNames : public ::testing::TestWithParam<SplitCase> {};

// The expected lists also fix what happens to each piece: it is trimmed, lower-cased, kept in its
// original order and listed once.
TEST_P(TicketPartNames, SplitAtPlusAndBothCommas)
{
    EXPECT_EQ(SpareParts::splitTicketPartNames(GetParam().partName), GetParam().names);
}

// In EmptyPiecesDropped the four separators cut the text into five pieces, and the first four are
// empty or blank, so only "x" is left. RepeatsOnce compares after lower-casing, which makes "LCD"
// and "lcd" the same name. A slash stays inside the name.
INSTANTIATE_TEST_SUITE_P(Damage, TicketPartNames, ::testing::Values(
    SplitCase{"One", QStringLiteral("  Screen "), {QStringLiteral("screen")}},
    SplitCase{"PlusAndArabicComma", QStringLiteral("Glass + Battery، Flex"), {QStringLiteral("glass"), QStringLiteral("battery"), QStringLiteral("flex")}},
    SplitCase{"CommaWithoutBlanks", QStringLiteral("a,b"), {QStringLiteral("a"), QStringLiteral("b")}},
    SplitCase{"EmptyPiecesDropped", QStringLiteral(" + ,, ، x"), {QStringLiteral("x")}},
    SplitCase{"RepeatsOnce", QStringLiteral("LCD + lcd"), {QStringLiteral("lcd")}},
    SplitCase{"ArabicNames", QStringLiteral("شاشة + بطارية"), {QStringLiteral("شاشة"), QStringLiteral("بطارية")}},
    SplitCase{"SlashIsNoSeparator", QStringLiteral("Screen/Glass"), {QStringLiteral("screen/glass")}},
    SplitCase{"Blank", QStringLiteral("   "), {}}),
    CaseName());

// --- assemblies -----------------------------------------------------------------------------

TEST_F(DamageAssembly, NewAssemblyCreatesTheProductWithACodeAndTakesTheParts)
{
    // Two units at 3 boards each take all 6 boards. Two units at 1 shell each take 2 of 5 and
    // leave 3.
    const qint64 board = part(QStringLiteral("Board"), 6, 10);
    const qint64 shell = part(QStringLiteral("Shell"), 5, 2.5);
    workshop().loadData();
    // The entries with item id 0 and with a count of 0 are dropped. The second names the shell
    // again, yet neither the stock nor the stored component list shows a trace of it.
    InventoryAssemblyInput in = input(QStringLiteral(" Power bank "), 2, {{board, 3}, {shell, 1}, {0, 4}, {shell, 0}});
    // Added once per produced unit: 3 × 10 + 1 × 2.5 + 1.25 = 33.75, which becomes both the
    // assembly's unit cost and the product's cost price.
    in.extraUnitCost = 1.25;
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(in)) << lastSnack().toStdString();
    EXPECT_EQ(stock(board), 0);
    EXPECT_EQ(stock(shell), 3);
    const InventoryAssemblyModel& a = onlyAssembly();
    ASSERT_EQ(workshop().lists().retail().retailProducts().size(), 1u);
    const RetailProductModel& p = workshop().lists().retail().retailProducts().front();
    EXPECT_EQ(a.finalItemId, *p.id);
    EXPECT_EQ(p.name, QStringLiteral("Power bank"));
    EXPECT_EQ(p.quantity, 2);
    EXPECT_EQ(p.costPrice, 33.75);
    // No code was typed, so one is generated, and the assembly keeps the same code as the new
    // product.
    EXPECT_TRUE(p.sku.startsWith(QStringLiteral("20"))) << p.sku.toStdString();
    EXPECT_EQ(a.finalItemSku, p.sku);
    EXPECT_EQ(a.unitCost, 33.75);
    // The JSON is compared as text, so key order and the "10.0" form of whole costs are part of
    // what is fixed here. The line costs are 60 + 5 = 65. The extra 1.25 per unit appears in no
    // component line.
    EXPECT_EQ(a.componentsJson,
              QStringLiteral(R"([{"itemId":%1,"itemName":"Board","quantityPerUnit":3,"totalQuantity":6,"unitCost":10.0,"lineCost":60.0},)"
                             R"({"itemId":%2,"itemName":"Shell","quantityPerUnit":1,"totalQuantity":2,"unitCost":2.5,"lineCost":5.0}])")
                  .arg(board).arg(shell));
}

TEST_F(DamageAssembly, TypedNameAddsToTheExistingProductAndReplacesItsCost)
{
    const qint64 board = part(QStringLiteral("Board"), 10, 4);
    const qint64 charger = product(QStringLiteral("Charger"), 3, QStringLiteral("CH-1"));
    // A cost far from the new one, to tell replacing from averaging. The new units cost 4 each,
    // and an average over the shelf would give (3 × 99 + 2 × 4) / 5 = 61.
    db().execute(QStringLiteral("UPDATE retail_products SET costPrice = 99 WHERE id = ?"), {charger});
    workshop().loadData();
    // No product id is given, so the existing product is found by name, ignoring case and outer
    // blanks. The 2 new units join the 3 on the shelf.
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("  CHARGER "), 2, {{board, 1}})));
    EXPECT_EQ(onShelf(charger), 5);
    const RetailProductModel* p = ops().assemblies().retailProductById(charger);
    ASSERT_TRUE(p);
    // The name takes the spelling typed last, trimmed, while the product's code and sell price
    // stay as they were.
    EXPECT_EQ(p->name, QStringLiteral("CHARGER"));
    EXPECT_EQ(p->sku, QStringLiteral("CH-1"));
    EXPECT_EQ(p->costPrice, 4);
    EXPECT_EQ(p->sellPrice, 50);
}

TEST_F(DamageAssembly, EditToMoreUnitsAndAnotherComponentSet)
{
    const qint64 board = part(QStringLiteral("Board"), 10, 4);
    const qint64 shell = part(QStringLiteral("Shell"), 10, 1);
    const qint64 cable = part(QStringLiteral("Cable"), 20, 2);
    workshop().loadData();
    // Uses 5 boards and 5 shells, leaving 5 of each before the edit.
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), 5, {{board, 1}, {shell, 1}})));
    const qint64 kit = onlyAssembly().finalItemId;
    EXPECT_EQ(onShelf(kit), 5);
    // 7 units: the board's total grows by 2, the shell leaves the assembly, the cable joins.
    InventoryAssemblyInput in = input(QStringLiteral("Kit"), 7, {{board, 1}, {cable, 2}});
    in.finalProductId = kit;
    // A copy, because the checks below need the values from before the edit while onlyAssembly()
    // refers into the live list.
    const InventoryAssemblyModel stored = onlyAssembly();
    ASSERT_TRUE(ops().assemblies().updateInventoryAssembly(stored, in)) << lastSnack().toStdString();
    EXPECT_EQ(onShelf(kit), 7);
    // The board's total goes from 5 to 7, so 10 − 7 = 3 are left. The 5 shells come back to make
    // 10 again, and 7 × 2 = 14 cables leave 6 of 20.
    EXPECT_EQ(stock(board), 3);
    EXPECT_EQ(stock(shell), 10);
    EXPECT_EQ(stock(cable), 6);
    const InventoryAssemblyModel& edited = onlyAssembly();
    // The edit changes the stored assembly in place: the same id and assembly time, not a delete
    // followed by a new row.
    EXPECT_EQ(edited.id, stored.id);
    EXPECT_EQ(edited.assembledAt, stored.assembledAt);
    EXPECT_EQ(edited.quantityProduced, 7);
}

TEST_F(DamageAssembly, RestoredStockCountsInAnEdit)
{
    const qint64 board = part(QStringLiteral("Board"), 5, 4);
    workshop().loadData();
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), 4, {{board, 1}})));
    EXPECT_EQ(stock(board), 1);
    // The old assembly gives 4 back, so 5 units are there for the edit.
    InventoryAssemblyInput in = input(QStringLiteral("Kit"), 5, {{board, 1}});
    in.finalProductId = onlyAssembly().finalItemId;
    ASSERT_TRUE(ops().assemblies().updateInventoryAssembly(onlyAssembly(), in)) << lastSnack().toStdString();
    EXPECT_EQ(stock(board), 0);
    // The assembly now holds all 5 boards. Reverting it frees exactly those 5, one short of the 6
    // this edit needs, and the message must name the stock after the revert, not the 0 now on the
    // shelf.
    in.quantityProduced = 6;
    const QString before = snapshot();
    EXPECT_FALSE(ops().assemblies().updateInventoryAssembly(onlyAssembly(), in));
    EXPECT_EQ(lastSnack(), QStringLiteral("\"Board\" has 5 available after reverting the old assembly, but 6 are required."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DamageAssembly, ComponentLoweredBehindTheFormIsRefusedByTheStore)
{
    const qint64 board = part(QStringLiteral("Board"), 6, 4);
    workshop().loadData();
    // The loaded list still says 6, just enough for 2 × 3, so the form's check passes and the
    // store has to refuse with 5.
    secondConnection()->execute(QStringLiteral("UPDATE inventory_items SET quantity = 5 WHERE id = ?"), {board});
    // snapshot() doesn't cover the settings, so the code counter is read separately.
    const qint64 counterBefore = StockCodes::parseCounter(store().getSettings().value(QStringLiteral("retailProductCodeSequence")));
    const QString before = snapshot();
    EXPECT_FALSE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), 2, {{board, 3}})));
    EXPECT_EQ(lastSnack(), QStringLiteral("Spare parts stock is not enough to complete assembly"));
    EXPECT_EQ(snapshot(), before);
    // The drawn code stays taken although nothing was written.
    EXPECT_GT(StockCodes::parseCounter(store().getSettings().value(QStringLiteral("retailProductCodeSequence"))), counterBefore);
    EXPECT_FALSE(workshop().status().isBusy());
}

TEST_F(DamageAssembly, EditOrDeleteOfSoldOutputIsRefused)
{
    const qint64 board = part(QStringLiteral("Board"), 6, 4);
    workshop().loadData();
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), 3, {{board, 1}})));
    const InventoryAssemblyModel stored = onlyAssembly();
    // Three units were made and only 2 are left, so the assembly's output can't be taken back in
    // full. Both an edit and a delete need that, even when the edit, as here, asks for the same
    // quantities.
    db().execute(QStringLiteral("UPDATE retail_products SET quantity = 2 WHERE id = ?"), {stored.finalItemId});
    workshop().loadData();
    const QString before = snapshot();
    InventoryAssemblyInput in = input(QStringLiteral("Kit"), 3, {{board, 1}});
    EXPECT_FALSE(ops().assemblies().updateInventoryAssembly(stored, in));
    EXPECT_EQ(lastSnack(), QStringLiteral("Current final item stock is lower than this assembly quantity. Some units appear to have been sold or used."));
    EXPECT_FALSE(ops().assemblies().deleteInventoryAssembly(stored));
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Cannot delete"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DamageAssembly, DeleteGivesThePartsBack)
{
    const qint64 board = part(QStringLiteral("Board"), 6, 4);
    workshop().loadData();
    // Three units at 2 boards each use all 6. The delete returns those 6 and takes the 3 units off
    // the shelf.
    ASSERT_TRUE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), 3, {{board, 2}})));
    const InventoryAssemblyModel stored = onlyAssembly();
    EXPECT_EQ(stock(board), 0);
    ASSERT_TRUE(ops().assemblies().deleteInventoryAssembly(stored));
    EXPECT_EQ(stock(board), 6);
    EXPECT_EQ(onShelf(stored.finalItemId), 0);
    EXPECT_EQ(rows("inventory_assemblies"), 0);
}

struct RefusalCase : NamedCase
{
    qint64 produced;
    const char* message;
};

class AssemblyRefusal : public DamageAssembly, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AssemblyRefusal, ProducedQuantityOutsideTheRangeIsRefused)
{
    // The stock sits at its upper limit, so PastTheLimit also asks for one board more than there
    // is. The expected text shows that the range check answers before any shortage is reported.
    const qint64 board = part(QStringLiteral("Board"), 9'999'999, 0);
    workshop().loadData();
    const QString before = snapshot();
    EXPECT_FALSE(ops().assemblies().createInventoryAssembly(input(QStringLiteral("Kit"), GetParam().produced, {{board, 1}})));
    EXPECT_EQ(lastSnack(), QString::fromLatin1(GetParam().message));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Assembly, AssemblyRefusal, ::testing::Values(
    RefusalCase{"Zero", 0, "Produced quantity must be greater than 0"},
    RefusalCase{"PastTheLimit", 10'000'000, "Produced quantity must be between 1 and 9,999,999"}),
    CaseName());

// The store's own refusals: each keeps every row as it was.
struct StoreCase : NamedCase
{
    // Receives the fixture and the ids of the seeded rows. The lambdas are not members of the
    // fixture, which is why DamageAssembly makes db and store public. An entry that changes rows
    // itself must put them back before its exception leaves, or the snapshot comparison fails.
    std::function<void(DamageAssembly&, qint64 board, qint64 product, qint64 assembly)> write;
    const char* code;
};

class AssemblyStoreCode : public DamageAssembly, public ::testing::WithParamInterface<StoreCase> {};

// Builds the smallest record the store calls need. `total` and `produced` are separate so that a
// case can break one alone: 1 board with 10,000,000 units fails on the produced quantity, not on
// the stock.
InventoryAssemblyModel recordOf(qint64 board, qint64 total, qint64 produced)
{
    InventoryAssemblyModel a;
    a.finalItemName = QStringLiteral("Kit");
    a.quantityProduced = produced;
    InventoryAssemblyComponentModel c;
    c.itemId = board;
    c.quantityPerUnit = 1;
    c.totalQuantity = total;
    // The components are handed over as JSON text in the record, so a case can replace them by
    // setting componentsJson.
    a.componentsJson = InventoryAssemblyModel::componentsToJson({c});
    return a;
}

RetailProductModel productOf(std::optional<qint64> id)
{
    RetailProductModel p;
    p.id = id;
    p.name = QStringLiteral("Kit");
    return p;
}

TEST_P(AssemblyStoreCode, RefusesWithItsCodeAndChangesNothing)
{
    const qint64 board = part(QStringLiteral("Board"), 5, 1);
    const qint64 kit = product(QStringLiteral("Kit"), 0);
    // The starting point for every case: 2 of 5 boards are used, which leaves 3, and the product
    // goes from 0 to 2 units.
    const qint64 assembly = AssemblyStore::insertInventoryAssemblyAndApply(store(), recordOf(board, 2, 2), productOf(kit));
    const QString before = snapshot();
    EXPECT_EQ(codeOf([&] { GetParam().write(*this, board, kit, assembly); }), QString::fromLatin1(GetParam().code));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Assembly, AssemblyStoreCode, ::testing::Values(
    StoreCase{"ComponentsEmpty", [](DamageAssembly& f, qint64, qint64 kit, qint64) {
        // The component from recordOf is discarded by the next line, so its zeros don't matter.
        // What is tested is an empty list.
        InventoryAssemblyModel a = recordOf(0, 0, 1);
        a.componentsJson = QStringLiteral("[]");
        AssemblyStore::insertInventoryAssemblyAndApply(f.store(), a, productOf(kit));
    }, "ASSEMBLY_COMPONENTS_EMPTY"},
    StoreCase{"FinalProductGone", [](DamageAssembly& f, qint64 board, qint64, qint64) {
        // No product row has the id 999 here, and the cases below use the same number for a
        // missing part and a missing assembly.
        AssemblyStore::insertInventoryAssemblyAndApply(f.store(), recordOf(board, 1, 1), productOf(999));
    }, "ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"},
    StoreCase{"ComponentGone", [](DamageAssembly& f, qint64, qint64 kit, qint64) {
        AssemblyStore::insertInventoryAssemblyAndApply(f.store(), recordOf(999, 1, 1), productOf(kit));
    }, "ASSEMBLY_COMPONENT_NOT_FOUND"},
    StoreCase{"ComponentShort", [](DamageAssembly& f, qint64 board, qint64 kit, qint64) {
        // The seeded assembly left 3 boards, so 4 is one too many.
        AssemblyStore::insertInventoryAssemblyAndApply(f.store(), recordOf(board, 4, 4), productOf(kit));
    }, "ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT"},
    StoreCase{"QuantityPastTheLimit", [](DamageAssembly& f, qint64 board, qint64 kit, qint64) {
        AssemblyStore::insertInventoryAssemblyAndApply(f.store(), recordOf(board, 1, 10'000'000), productOf(kit));
    }, "ASSEMBLY_QUANTITY_INVALID"},
    StoreCase{"OutputSoldBeforeTheEdit", [](DamageAssembly& f, qint64 board, qint64 kit, qint64 assembly) {
        // The seeded assembly made 2 units. With 1 on the shelf its output can't be taken back,
        // which is the first thing an edit needs.
        f.db().execute(QStringLiteral("UPDATE retail_products SET quantity = 1 WHERE id = ?"), {kit});
        try {
            AssemblyStore::updateInventoryAssemblyAndApply(f.store(), recordOf(board, 1, 1), assembly, productOf(kit));
        } catch (...) {
            // Puts the quantity back so the snapshot shows only what the store changed, then
            // rethrows so that codeOf still sees the code.
            f.db().execute(QStringLiteral("UPDATE retail_products SET quantity = 2 WHERE id = ?"), {kit});
            throw;
        }
    }, "ASSEMBLY_FINAL_STOCK_INSUFFICIENT"},
    StoreCase{"EditOfAnUnknownAssembly", [](DamageAssembly& f, qint64 board, qint64 kit, qint64) {
        AssemblyStore::updateInventoryAssemblyAndApply(f.store(), recordOf(board, 1, 1), 999, productOf(kit));
    }, "ASSEMBLY_NOT_FOUND"},
    StoreCase{"EditAfterAPartWasDeleted", [](DamageAssembly& f, qint64 board, qint64 kit, qint64 assembly) {
        // The stored list names the board and a part 999 that doesn't exist. Because a valid part
        // stands beside the missing one, the snapshot would also reveal a revert that gave the 2
        // boards back and then stopped.
        const QString parts = QStringLiteral("[{\"itemId\":%1,\"totalQuantity\":2},{\"itemId\":999,\"totalQuantity\":1}]").arg(board);
        f.db().execute(QStringLiteral("UPDATE inventory_assemblies SET componentsJson = ? WHERE id = ?"), {parts, assembly});
        try {
            AssemblyStore::updateInventoryAssemblyAndApply(f.store(), recordOf(board, 1, 1), assembly, productOf(kit));
        } catch (...) {
            // recordOf(board, 2, 2) builds the same JSON the seeding call stored, so the row
            // matches the snapshot again.
            f.db().execute(QStringLiteral("UPDATE inventory_assemblies SET componentsJson = ? WHERE id = ?"),
                           {recordOf(board, 2, 2).componentsJson, assembly});
            throw;
        }
    }, "ASSEMBLY_COMPONENT_NOT_FOUND"}),
    CaseName());

} // namespace
