#include "data/app_database.h"
#include "data/schema.h"
#include "data/schema_upgrades.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

// The tickets table as the first release wrote it: every column no step adds.
const char* const kVersion1Devices = R"(CREATE TABLE devices (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ticketId TEXT UNIQUE NOT NULL,
  customerName TEXT NOT NULL,
  customerPhone TEXT NOT NULL,
  deviceModel TEXT NOT NULL,
  issue TEXT NOT NULL,
  status INTEGER NOT NULL,
  estimatedCost REAL NOT NULL,
  paid REAL NOT NULL,
  partCost REAL,
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL,
  note TEXT NOT NULL,
  expectedDeliveryAt INTEGER
))";

// Helpers that go through store() open the database and so trigger the upgrade, while
// makeOldStore() and the create functions work on a plain connection and leave the version
// handling alone.
class SchemaUpgradesTest : public TempFolderTest
{
protected:
    // Fetching the instance does not open the file; database() does, which is why the failed
    // upgrade test expects the exception from that call.
    AppDatabase& store() { return AppDatabase::instance(); }
    QString file() const { return databaseFolder() + QStringLiteral("/korvanta.db"); }

    // An older store, built by `build` and stamped with `version`.
    template <typename F>
    void makeOldStore(int version, F build)
    {
        // SQLite creates a missing database file but not a missing folder, so the folder has to
        // exist before the connection is made.
        QDir().mkpath(databaseFolder());
        // The connection is local to this helper, so it is gone before the test opens the same
        // file through AppDatabase.
        SqlConnection db(file(), SqlConnection::Mode::ReadWriteCreate);
        build(db);
        // Stamped after the build, so the given version holds whatever the build did to the file.
        // A new SQLite file has user version 0 until this is set.
        db.setUserVersion(version);
    }

    static void createVersion1Core(SqlConnection& db)
    {
        db.exec(QString::fromLatin1(kVersion1Devices));
        db.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "name TEXT NOT NULL, phone TEXT UNIQUE NOT NULL)"));
        db.exec(QStringLiteral("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
        db.exec(QStringLiteral("CREATE INDEX idx_devices_createdAt ON devices(createdAt)"));
        db.exec(QStringLiteral("CREATE INDEX idx_devices_status ON devices(status)"));
        db.exec(QStringLiteral("CREATE INDEX idx_devices_phone ON devices(customerPhone)"));
        // partCost is NULL and expectedDeliveryAt is not given, so it is NULL too. The upgrade has
        // to keep such a missing value distinct from 0, which the partCost check in the first test
        // relies on.
        db.execute(QStringLiteral(
            "INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, "
            "estimatedCost, paid, partCost, createdAt, updatedAt, note) "
            "VALUES ('10000001', 'هيمن', '07501112233', 'Galaxy A52', 'شاشة', 2, 75, 25, NULL, 1000, 2000, 'x')"));
        db.execute(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('هيمن', '07501112233')"));
        db.execute(QStringLiteral("INSERT INTO settings (key, value) VALUES ('workshopName', 'Hemn Fix')"));
    }

    // A table of the current schema, optionally without one column that a later step adds.
    static void createCurrent(SqlConnection& db, const char* table, QStringView leaveOut = {})
    {
        db.exec(Schema::createTableStatement(Schema::table(QString::fromLatin1(table)), false, leaveOut));
    }

    std::vector<QString> columns(const QString& table)
    {
        std::vector<QString> names;
        for (const SqlRow& row : store().database().query(QStringLiteral("PRAGMA table_info('%1')").arg(table)))
            names.push_back(row.value(u"name").toText());
        return names;
    }

    qint64 count(const QString& sql) { return store().database().queryCount(sql); }
};

TEST_F(SchemaUpgradesTest, FirstReleaseStoreReachesTheCurrentSchemaWithItsDataKept)
{
    makeOldStore(1, createVersion1Core);
    SqlConnection& db = store().database();
    // The version is written as a number, as is the index count below, so a new schema step makes
    // this test fail until both have been looked at.
    EXPECT_EQ(db.userVersion(), 30);

    for (const Schema::Table& table : Schema::tables()) {
        std::set<QString> expected;
        for (const auto& c : table.columns)
            expected.insert(c.name);
        // Compared as sets because an upgraded table may hold the same columns in another order
        // than a new one: locationId is last in an upgraded inventory_items but fifth in a new
        // one.
        const auto actual = columns(table.name);
        EXPECT_EQ(std::set<QString>(actual.begin(), actual.end()), expected) << table.name.toStdString();
    }
    // Filtering on the prefix leaves out the sqlite_autoindex_ entries that SQLite makes itself
    // for UNIQUE and key columns.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                   "AND name LIKE 'idx_%'")), 57);

    // Columns added by steps stand after the columns the table had.
    const auto devices = columns(QStringLiteral("devices"));
    // The version 1 table has 14 columns at positions 0 to 13, so position 14 is the first one an
    // upgrade step added.
    EXPECT_EQ(devices[14], QStringLiteral("imagePaths"));
    EXPECT_EQ(devices.back(), QStringLiteral("partFromInventory"));
    EXPECT_EQ(columns(QStringLiteral("inventory_items")).back(), QStringLiteral("locationId"));
    EXPECT_EQ(columns(QStringLiteral("retail_products")).back(), QStringLiteral("locationId"));

    const auto tickets = store().reads().getDevices();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].customerName, QStringLiteral("هيمن"));
    EXPECT_EQ(tickets[0].status, 2);
    // The old row never had the added columns, so these two checks show what the steps gave it: no
    // images and a part not taken from inventory.
    EXPECT_TRUE(tickets[0].imagePaths.isEmpty());
    EXPECT_FALSE(tickets[0].partFromInventory);
    EXPECT_FALSE(tickets[0].partCost.has_value());
    EXPECT_EQ(store().reads().getCustomers().size(), 1u);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("workshopName")), QStringLiteral("Hemn Fix"));
}

// No old store is made here, so opening creates the file directly from the current schema, where a
// column can stand in the middle of its table.
TEST_F(SchemaUpgradesTest, NewStoreHasLocationAsFifthColumn)
{
    store().database();
    EXPECT_EQ(columns(QStringLiteral("inventory_items"))[4], QStringLiteral("locationId"));
}

// A store at version 15: every table of the first fifteen steps, partial payments possibly
// already recorded.
void createVersion15(SqlConnection& db, bool withPaidColumns)
{
    // The omitted column, like locationId in the two tables below, arrives with a step after 15,
    // so the upgrade has to add it here.
    db.exec(Schema::createTableStatement(Schema::table(u"devices"), false, u"partFromInventory"));
    for (const char* t : {"device_payments", "customers", "settings", "inventory_purchases",
                          "retail_sale_items", "retail_supplier_purchases"})
        db.exec(Schema::createTableStatement(Schema::table(QString::fromLatin1(t)), false));
    db.exec(Schema::createTableStatement(Schema::table(u"inventory_items"), false, u"locationId"));
    db.exec(Schema::createTableStatement(Schema::table(u"retail_products"), false, u"locationId"));
    // An empty view leaves nothing out, so the same two calls build the sales tables with or
    // without paidAmount.
    const QStringView paid = withPaidColumns ? QStringView() : QStringView(u"paidAmount");
    db.exec(Schema::createTableStatement(Schema::table(u"inventory_sales"), false, paid));
    db.exec(Schema::createTableStatement(Schema::table(u"retail_sales"), false, paid));

    const QString sale = withPaidColumns
        ? QStringLiteral("INSERT INTO retail_sales (receiptNo, total, paidAmount, createdAt) VALUES (?, ?, ?, 0)")
        : QStringLiteral("INSERT INTO retail_sales (receiptNo, total, createdAt) VALUES (?, ?, 0)");
    const QString partSale = withPaidColumns
        ? QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, quantity, totalAmount, paidAmount, "
                         "soldAt, createdAt) VALUES (?, 1, 1, ?, ?, 0, 0)")
        : QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, quantity, totalAmount, soldAt, "
                         "createdAt) VALUES (?, 1, 1, ?, 0, 0)");
    // The third value is added only when the column exists, keeping the number of bound values
    // equal to the placeholders: three with paidAmount, two without. Without it, the credit and
    // cash sales carry no sign of which one was paid.
    auto args = [&](const char* receipt, double total, double paidAmount) {
        std::vector<SqlValue> a{receipt, total};
        if (withPaidColumns)
            a.emplace_back(paidAmount);
        return a;
    };
    db.execute(sale, args("credit", 50, 0));
    db.execute(sale, args("cash", 30, 30));
    db.execute(sale, args("free", 0, 0));
    db.execute(partSale, args("credit", 40, 0));
}

// Filling in paidAmount from the total is right only for rows that predate the column. Here the
// column is present at version 15, so a fill that went by paidAmount being 0 would turn the credit
// sale from 0 into 50.
TEST_F(SchemaUpgradesTest, CreditSalesStayUnpaidWhenThePaidColumnAlreadyExisted)
{
    makeOldStore(15, [](SqlConnection& db) { createVersion15(db, true); });
    const auto sales = store().reads().getRetailSales();
    std::map<QString, double> paid;
    for (const auto& s : sales)
        paid[s.receiptNo] = s.paidAmount;
    EXPECT_EQ(paid[QStringLiteral("credit")], 0.0) << "an unpaid credit sale must not become paid";
    EXPECT_EQ(paid[QStringLiteral("cash")], 30.0);
    ASSERT_EQ(store().reads().getInventorySales().size(), 1u);
    EXPECT_EQ(store().reads().getInventorySales()[0].paidAmount, 0.0);
    EXPECT_EQ(columns(QStringLiteral("devices")).back(), QStringLiteral("partFromInventory"));
}

// With no paidAmount column, the old store could not record a debt, so the upgrade takes each
// total as paid: 50, 30 and 0 for the retail sales and 40 for the part sale.
TEST_F(SchemaUpgradesTest, SalesFromBeforePartialPaymentsBecomePaidInFull)
{
    makeOldStore(15, [](SqlConnection& db) { createVersion15(db, false); });
    std::map<QString, double> paid;
    for (const auto& s : store().reads().getRetailSales())
        paid[s.receiptNo] = s.paidAmount;
    EXPECT_EQ(paid[QStringLiteral("credit")], 50.0);
    EXPECT_EQ(paid[QStringLiteral("cash")], 30.0);
    EXPECT_EQ(paid[QStringLiteral("free")], 0.0);
    EXPECT_EQ(store().reads().getInventorySales()[0].paidAmount, 40.0);
    EXPECT_EQ(columns(QStringLiteral("retail_sales")).back(), QStringLiteral("paidAmount"));
}

// A store at version 28 or 29: everything but the two directory tables.
void createBeforeDirectories(SqlConnection& db)
{
    for (const Schema::Table& t : Schema::tables()) {
        if (t.name != u"supplier_directory" && t.name != u"category_directory")
            db.exec(Schema::createTableStatement(t, false));
    }
    const QString item = QStringLiteral(
        "INSERT INTO inventory_items (id, name, sku, category, locationId, quantity, unitCost, createdAt, updatedAt) "
        "VALUES (?, ?, ?, 'Chargers', 3, ?, 4, 1, 1)");
    // Item 10 has more stock (5) than its assemblies produced (2 + 2), and item 11 has less (1
    // against 4). Both cost 4 a unit and lie at location 3, values the retail products can
    // inherit.
    db.execute(item, {10, "Charger kit", "10001", 5});
    db.execute(item, {11, "Cable set", "10002", 1});
    const QString assembly = QStringLiteral(
        "INSERT INTO inventory_assemblies (id, finalItemId, finalItemName, finalItemSku, quantityProduced, "
        "unitCost, suggestedSellPrice, note, assembledAt, createdAt) VALUES (?, ?, ?, '', ?, ?, ?, '', 0, ?)");
    // The four rows cover separate cases. Row 1 has a name padded with spaces, and row 2 shares
    // its part but has no name, cost or price. Row 3 points at part 99, which does not exist, and
    // row 4 has no name, cost or creation time and claims more units than are in stock.
    db.execute(assembly, {1, 10, " Fast charger ", 2, 6, 15, 500});
    db.execute(assembly, {2, 10, "", 2, 0, 0, 600});
    db.execute(assembly, {3, 99, "Gone", 1, 1, 1, 700});
    db.execute(assembly, {4, 11, "", 4, 0, 9, 0});
}

TEST_F(SchemaUpgradesTest, AssembliesOfOneSparePartFeedOneRetailProduct)
{
    // Set up before the store is opened, because the upgrade runs then and uses the current time
    // for a product whose assembly has no creation time.
    ManualClock clock(123456);
    makeOldStore(28, createBeforeDirectories);
    const auto products = store().reads().getRetailProducts();
    // One product each for parts 10 and 11; the assembly of the missing part 99 creates none.
    ASSERT_EQ(products.size(), 2u);
    std::map<QString, RetailProductModel> byName;
    for (const auto& p : products)
        byName[p.name] = p;

    // The product takes its name from assembly 1, trimmed, and its sku and location from the spare
    // part. Cost 6, price 15 and creation time 500 come from assembly 1 and are not overwritten by
    // the zeros and the later time of assembly 2.
    const RetailProductModel& fast = byName.at(QStringLiteral("Fast charger"));
    EXPECT_EQ(fast.quantity, 4) << "both assemblies' units";
    EXPECT_EQ(fast.sku, QStringLiteral("10001"));
    EXPECT_EQ(fast.costPrice, 6.0) << "the second assembly has no cost of its own";
    EXPECT_EQ(fast.sellPrice, 15.0);
    EXPECT_EQ(fast.locationId, 3);
    EXPECT_EQ(fast.createdAt, 500);
    EXPECT_EQ(fast.note, QStringLiteral("منتج من التجميع"));

    // Assembly 4 has no name or cost, so the spare part supplies both: "Cable set" and 4. It says
    // 4 units were made, but the part has 1 in stock, so the product gets 1. Its creation time of
    // 0 is replaced by the clock's 123456.
    const RetailProductModel& cables = byName.at(QStringLiteral("Cable set"));
    EXPECT_EQ(cables.quantity, 1) << "only the stock on hand moves";
    EXPECT_EQ(cables.costPrice, 4.0);
    EXPECT_EQ(cables.createdAt, 123456);

    std::map<qint64, InventoryItemModel> items;
    for (const auto& i : store().reads().getInventoryItems())
        items[*i.id] = i;
    // Units move rather than being copied: 5 - 4 leaves 1 of part 10, and 1 - 1 leaves 0 of part
    // 11.
    EXPECT_EQ(items.at(10).quantity, 1);
    EXPECT_EQ(items.at(11).quantity, 0);

    std::map<qint64, InventoryAssemblyModel> assemblies;
    for (const auto& a : store().reads().getInventoryAssemblies())
        assemblies[*a.id] = a;
    // finalItemId pointed at spare part 10 before the upgrade and points at the retail product
    // after it, so both assemblies now lead to the same product.
    EXPECT_EQ(assemblies.at(1).finalItemId, *fast.id);
    EXPECT_EQ(assemblies.at(2).finalItemId, *fast.id);
    // The empty name is filled from the spare part, not from the product, which is called "Fast
    // charger".
    EXPECT_EQ(assemblies.at(2).finalItemName, QStringLiteral("Charger kit"));
    EXPECT_EQ(assemblies.at(3).finalItemId, 99) << "an assembly whose part is gone stays";
    EXPECT_EQ(assemblies.at(3).finalItemName, QStringLiteral("Gone"));
}

TEST_F(SchemaUpgradesTest, Version29GetsOnlyTheDirectoryTables)
{
    // The same contents as in the previous test but stamped 29, so the stamp alone decides that
    // the move of assemblies is not run, although the rows it would act on are there.
    makeOldStore(29, createBeforeDirectories);
    SqlConnection& db = store().database();
    EXPECT_TRUE(db.tableExists(QStringLiteral("supplier_directory")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("category_directory")));
    EXPECT_TRUE(store().reads().getRetailProducts().empty()) << "the assembly move belongs to step 29";
}

// Step n takes a store from version n - 1 to n, so steps 2 to 23 have succeeded when step 24
// fails. The upgrade has to be undone as a whole, not just back to the last good step.
TEST_F(SchemaUpgradesTest, FailedUpgradeLeavesTheFileAtItsOldVersionUnchanged)
{
    makeOldStore(1, [](SqlConnection& db) {
        createVersion1Core(db);
        // Something of that name that is not a table: step 24 cannot index it, after 22
        // steps have already changed the file.
        db.exec(QStringLiteral("CREATE VIEW product_locations AS SELECT 1 AS isActive, 'a' AS name"));
    });
    EXPECT_THROW(store().database(), SqlError);
    EXPECT_FALSE(store().isOpen());

    // Opened directly and read-only to see what is on disk; going through store() would start the
    // upgrade again.
    SqlConnection db(file(), SqlConnection::Mode::ReadOnly);
    EXPECT_EQ(db.userVersion(), 1);
    // These tables and any added devices columns come from steps that ran before the failing one,
    // so their absence shows that the earlier work was rolled back too. The 14 columns are those
    // of version 1.
    EXPECT_FALSE(db.tableExists(QStringLiteral("device_payments")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("inventory_items")));
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA table_info('devices')")).size(), 14u);
    EXPECT_EQ(db.queryCount(QStringLiteral("SELECT COUNT(*) FROM devices")), 1);
}

// Calls the guard on a bare connection, without the store or the other steps. The second call must
// notice the column and do nothing, since SQLite rejects adding a column twice; 14 columns become
// 15, not 16.
TEST_F(SchemaUpgradesTest, TicketColumnGuardAddsTheMissingColumnOnce)
{
    QDir().mkpath(databaseFolder());
    SqlConnection db(file(), SqlConnection::Mode::ReadWriteCreate);
    db.exec(QString::fromLatin1(kVersion1Devices));
    SchemaUpgrades::ensureDevicePartFromInventoryColumn(db);
    SchemaUpgrades::ensureDevicePartFromInventoryColumn(db);
    const auto info = db.query(QStringLiteral("PRAGMA table_info('devices')"));
    ASSERT_EQ(info.size(), 15u);
    EXPECT_EQ(info.back().value(u"name").toText(), QStringLiteral("partFromInventory"));
}

// A store at the current version whose devices table still lacks the column (its upgrade
// missed it) gets it when opened, so its first ticket save does not fail on it.
TEST_F(SchemaUpgradesTest, CurrentStoreMissingTheTicketColumnGetsItWhenOpened)
{
    // With the current version stamped, no upgrade step is due, so the column can only come from a
    // check made on opening whatever the version.
    makeOldStore(Schema::kVersion, [](SqlConnection& db) {
        for (const Schema::Table& t : Schema::tables())
            db.exec(Schema::createTableStatement(t, false, t.name == u"devices" ? u"partFromInventory" : QStringView()));
    });
    const std::vector<QString> names = columns(QStringLiteral("devices"));
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("partFromInventory")), names.end());
    DeviceModel device;
    device.ticketId = QStringLiteral("10000001");
    device.customerPhone = QStringLiteral("0770");
    EXPECT_GT(store().tickets().saveDeviceWithCustomer(device, {}, 1000), 0);
}

// Every column (with its kind, NOT NULL, default and key), every index with its columns,
// table by table: what a store holds apart from the order of its columns.
std::set<QString> shapeOf(SqlConnection& db)
{
    // Each column or index becomes one line of text, such as one starting "devices.ticketId TEXT
    // notnull=1", so a difference between two stores can be printed as it is. The set also keeps
    // the lines sorted, which std::set_difference requires.
    std::set<QString> shape;
    for (const SqlRow& table : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString name = table.value(0).toText();
        // The arg() call with several arguments fills all the places in one pass, so a percent
        // sign inside a default value is not mistaken for a placeholder.
        for (const SqlRow& c : db.query(QStringLiteral("PRAGMA table_info('%1')").arg(name)))
            shape.insert(QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                             .arg(name, c.value(u"name").toText(), c.value(u"type").toText(),
                                  c.value(u"notnull").toText(), c.value(u"dflt_value").toText(),
                                  c.value(u"pk").toText()));
    }
    for (const SqlRow& index : db.query(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"))) {
        QStringList columns;
        // index_xinfo also reports collation and sort direction, which index_info does not. The
        // columns are joined in index order, so a different order within an index counts as a
        // difference, unlike the order of columns in a table.
        for (const SqlRow& c : db.query(QStringLiteral("PRAGMA index_xinfo('%1')").arg(index.value(0).toText())))
            columns << c.value(u"name").toText() + u'/' + c.value(u"coll").toText() + u'/' + c.value(u"desc").toText();
        const QString name = index.value(0).toText();
        // SQLite names the indexes behind UNIQUE columns by their place in the table.
        const QString shown = name.startsWith(u"sqlite_autoindex_") ? QStringLiteral("(unique)") : name;
        // The column list keeps two UNIQUE indexes of one table apart even though both are shown
        // as "(unique)".
        shape.insert(QStringLiteral("index %1 on %2(%3)").arg(shown, index.value(1).toText(), columns.join(u',')));
    }
    return shape;
}

TEST_F(SchemaUpgradesTest, FirstReleaseStoreEndsAsANewStoreIs)
{
    // The new store goes into a sibling folder, leaving databaseFolder() free for the old file.
    // The shape is plain text and outlives the switch back, which has to come before the upgraded
    // store is opened.
    AppDatabase::resetForTests(databaseFolder() + QStringLiteral("-fresh"));
    const std::set<QString> expected = shapeOf(store().database());
    AppDatabase::resetForTests(databaseFolder());

    makeOldStore(1, createVersion1Core);
    const std::set<QString> upgraded = shapeOf(store().database());
    QStringList missing;
    QStringList extra;
    // Taken in both directions, because one difference alone would miss either something the
    // upgrade failed to create or something it left behind.
    std::set_difference(expected.begin(), expected.end(), upgraded.begin(), upgraded.end(), std::back_inserter(missing));
    std::set_difference(upgraded.begin(), upgraded.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << extra.join(u'\n').toStdString();
}

// A store of each later older version (the first release's, brought up to that version by the
// steps up to it) ends with every table, column and index of a new store, and nothing else.
class UpgradedStoreShape : public SchemaUpgradesTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpgradedStoreShape, EndsAsANewStoreIs)
{
    AppDatabase::resetForTests(databaseFolder() + QStringLiteral("-fresh"));
    const std::set<QString> expected = shapeOf(store().database());
    AppDatabase::resetForTests(databaseFolder());

    const int version = GetParam();
    // The upgrade is split in two at the tested version. For 15, steps 2 to 15 run here on the
    // first release's tables and rows, and the steps from 16 on run when the store is opened
    // below.
    makeOldStore(version, [version](SqlConnection& db) {
        createVersion1Core(db);
        SchemaUpgrades::upgradeUpTo(db, 1, version);
    });
    const std::set<QString> upgraded = shapeOf(store().database());
    EXPECT_EQ(store().database().userVersion(), Schema::kVersion);
    QStringList missing;
    QStringList extra;
    std::set_difference(expected.begin(), expected.end(), upgraded.begin(), upgraded.end(), std::back_inserter(missing));
    std::set_difference(upgraded.begin(), upgraded.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << extra.join(u'\n').toStdString();
}

// Range leaves out its end, so the cases run from 2 to kVersion - 1, and raising kVersion adds one
// by itself. Version 1 has its own test above. The suffix, such as "Version15", uses only letters
// and digits because GoogleTest does not accept other punctuation than underscores in names.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, UpgradedStoreShape, ::testing::Range(2, Schema::kVersion),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

} // namespace
