/*
 * Exports the whole database as one JSON document, imports documents back, and checks both
 * directions against the stored rows. `fill` builds a linked set of rows, `content` turns the
 * current store into a comparable document, and `refusal` turns a rejected import into a short
 * text. Round trips and refusals are judged by comparing such documents before and after. All of
 * it works on the single `AppDatabase` instance, which one test points at a second folder halfway,
 * so anything needed from the first store must be taken out before that.
 */
#include "data/app_database.h"
#include "data/database_json.h"
#include "support/manual_clock.h"
#include "support/records.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

class DatabaseJsonTest : public TempFolderTest
{
protected:
    AppDatabase& store() { return AppDatabase::instance(); }
    void run(const QString& sql, const std::vector<SqlValue>& args = {}) { store().database().execute(sql, args); }
    qint64 count(const QString& sql) { return store().database().queryCount(sql); }

    // The document without its time, for comparing two exports.
    Json content()
    {
        // The time follows the clock and would make equal stores look different. `ordered_json`
        // keeps its members in order and compares them that way, so a changed column order also
        // counts as a difference.
        Json doc = store().backup().exportJson();
        doc.erase("exportedAt");
        return doc;
    }

    // A workshop with rows in most tables, ids with gaps, texts in two scripts, nulls,
    // reals and the settings a real installation has.
    void fill()
    {
        // Ids are written out and leave gaps, so an import that numbered rows afresh would not
        // reproduce them.
        run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (3, 'ئاراس', '07501112233'), (8, 'Lana', '07709998877')"));
        DeviceModel d = records::device(QStringLiteral("48213377"), QStringLiteral("ئاراس"), QStringLiteral("07501112233"),
                                        QStringLiteral("Redmi Note 11"), QStringLiteral("لا يشحن"));
        d.estimatedCost = 35000;
        // The half makes sure that amounts travel as reals and aren't rounded.
        d.paid = 10000.5;
        d.createdAt = 1700000000000;
        d.updatedAt = 1700000500000;
        d.imagePaths = {QStringLiteral("C:/Korvanta/images/a.jpg")};
        d.deviceLockType = 1;
        d.deviceLockCode = QStringLiteral("1-5-9-6");
        // The ticket's id is handed out by the store, so the payment below binds it and doesn't
        // assume a number.
        const qint64 ticket = store().tickets().insertDevice(d);
        run(QStringLiteral("INSERT INTO device_payments (id, deviceId, amount, createdAt, receiptNo) VALUES (41, ?, 2500, 1700000600000, 'C-7')"),
            {ticket});
        // From here on rows refer to each other by fixed ids: location 2 holds item 15, sale 6
        // sells that item, and assembly 4 makes product 30 from it. Rows that are named come
        // before the rows naming them; keep that order when adding some.
        run(QStringLiteral("INSERT INTO product_locations (id, name, code, createdAt, updatedAt) VALUES (2, 'Shelf A', 'A1', 1, 2)"));
        run(QStringLiteral("INSERT INTO inventory_items (id, name, sku, locationId, quantity, unitCost, createdAt, updatedAt) "
                           "VALUES (15, 'Screen', '10015', 2, 4, 12.75, 1, 2)"));
        run(QStringLiteral("INSERT INTO inventory_sales (id, receiptNo, itemId, quantity, totalAmount, paidAmount, soldAt, createdAt) "
                           "VALUES (6, 'S-6', 15, 1, 20, 0, 3, 3)"));
        run(QStringLiteral("INSERT INTO retail_products (id, name, quantity, sellPrice, createdAt, updatedAt) VALUES (30, 'Case', 9, 3.5, 1, 1)"));
        run(QStringLiteral("INSERT INTO inventory_assemblies (id, finalItemId, quantityProduced, componentsJson, assembledAt, createdAt) "
                           "VALUES (4, 30, 2, '[{\"itemId\":15,\"totalQuantity\":2}]', 5, 5)"));
        run(QStringLiteral("INSERT INTO retail_sales (id, receiptNo, total, paidAmount, createdAt) VALUES (11, 'R-11', 7, 7, 9)"));
        run(QStringLiteral("INSERT INTO retail_sale_items (id, saleId, productId, productName, quantity, createdAt) VALUES (12, 11, 30, 'Case', 2, 9)"));
        run(QStringLiteral("INSERT INTO expense_categories (id, name, createdAt, updatedAt) VALUES (1, 'Rent', 1, 1)"));
        run(QStringLiteral("INSERT INTO expenses (id, categoryId, title, amount, recurrenceUnit, firstDueAt, createdAt, updatedAt) "
                           "VALUES (5, 1, 'Rent', 400, 'month', 1, 1, 1)"));
        run(QStringLiteral("INSERT INTO installment_plans (id, sourceType, sourceId, months) VALUES (2, 'device', 1, 6)"));
        run(QStringLiteral("INSERT INTO raffle_campaigns (id, startAt, endAt, drawnAt, createdAt, updatedAt) VALUES (1, 1, 2, NULL, 1, 1)"));
        run(QStringLiteral("INSERT INTO discount_coupons (id, code, startsAt, expiresAt, createdAt, updatedAt) VALUES (9, 'KV10', 1, 2, 1, 1)"));
        // Supplier names are not part of the document. This row is here to show that an import
        // leaves them alone.
        run(QStringLiteral("INSERT INTO supplier_directory (scope, name, createdAt, updatedAt) VALUES ('inventory', 'Zain', 1, 1)"));
        // Of these settings `installId` and `cloudSessionTokenLocalV1` belong to the installation
        // and stay out of an export, while the workshop's name travels.
        store().saveSetting(QStringLiteral("workshopName"), QStringLiteral("ورشة آراس"));
        store().saveSetting(QStringLiteral("ticketSequence"), QStringLiteral("17"));
        store().saveSetting(QStringLiteral("installId"), QStringLiteral("KVD_local_identity_000001"));
        store().saveSetting(QStringLiteral("cloudSessionTokenLocalV1"), QStringLiteral("secret-token"));
    }

    // The code of the table, row and column that a refused import names.
    template <typename F>
    static std::string refusal(F f)
    {
        // An `ImportError` is the one exception turned into text; others fail the test. The column
        // is filled in last, so a percent sign in its name can't be taken for a placeholder.
        try {
            f();
        } catch (const ImportError& e) {
            return QStringLiteral("%1/%2/%3").arg(e.table()).arg(e.row()).arg(e.column()).toStdString();
        }
        return "accepted";
    }
};

TEST_F(DatabaseJsonTest, EmptyStoreExportsEveryTableInOrder)
{
    // The 6 milliseconds show that the export pads them to three digits: ".006".
    ManualClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 8, 7, 6)));
    const Json doc = store().backup().exportJson();
    std::vector<std::string> keys;
    // `items()` gives the members in the order they were written, which plain `nlohmann::json`
    // would replace by alphabetical order.
    for (const auto& [key, value] : doc.items())
        keys.push_back(key);
    // `version`, `exportedAt` and `settings` make 3 of the 27 members, which leaves 24 lists from
    // `devices` to `discountCoupons`.
    ASSERT_EQ(keys.size(), 27u);
    EXPECT_EQ(keys[0], "version");
    EXPECT_EQ(keys[1], "exportedAt");
    EXPECT_EQ(keys[2], "devices");
    EXPECT_EQ(keys[25], "discountCoupons");
    EXPECT_EQ(keys[26], "settings");
    EXPECT_EQ(doc["version"], 22);
    EXPECT_EQ(doc["exportedAt"], "2026-05-02T09:08:07.006");
    // An empty table is exported as an empty list, neither left out nor null.
    for (const auto& [member, table] : DatabaseJson::exportedTables())
        EXPECT_TRUE(doc[member.toStdString()].is_array() && doc[member.toStdString()].empty());
    EXPECT_TRUE(doc["settings"].is_object());
}

TEST_F(DatabaseJsonTest, FilledStoreRoundTripsWithItsIdsIntoAnotherStore)
{
    fill();
    // A value of its own, so it still describes the first store after the instance has moved to
    // another folder.
    const Json exported = content();
    EXPECT_FALSE(exported["settings"].contains("installId"));
    EXPECT_FALSE(exported["settings"].contains("cloudSessionTokenLocalV1"));
    EXPECT_EQ(exported["settings"]["workshopName"], "ورشة آراس");
    const Json& firstTicket = exported["devices"][0];
    EXPECT_EQ(firstTicket.begin().key(), "id");
    EXPECT_EQ(firstTicket["imagePaths"], "[\"C:/Korvanta/images/a.jpg\"]") << "lists travel as their JSON text";
    // `fill` never sets the part cost: unset stays null and doesn't become 0.
    EXPECT_TRUE(firstTicket["partCost"].is_null());
    EXPECT_EQ(exported["devicePayments"][0]["id"], 41);

    // Through text, as a backup file carries it, into a store with other content.
    const std::string file = store().backup().exportJson().dump(2);
    // The text was taken before this line; afterwards `store()` means the other, new database.
    AppDatabase::resetForTests(path(QStringLiteral("other")));
    // Id 1 and phone '1' collide with nothing in the document, so this row disappears only if the
    // import clears the table.
    run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (1, 'stale', '1')"));
    store().saveSetting(QStringLiteral("installId"), QStringLiteral("KVD_other_machine"));
    store().backup().importJson(Json::parse(file));

    // Exporting the second store must give the first one's document again, with ids, nulls and
    // column order, and without the stale customer.
    EXPECT_EQ(content(), exported);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("installId")), QStringLiteral("KVD_other_machine"))
        << "the installation keeps its own identity";
    // The list arrived as JSON text; reading the ticket turns it back into one path.
    EXPECT_EQ(store().reads().getDevices().at(0).imagePaths.size(), 1);
    EXPECT_EQ(store().reads().getInventoryAssemblies().at(0).finalItemId, 30) << "a current document is not moved";
}

TEST_F(DatabaseJsonTest, DocumentWithOnlyAVersionEmptiesTheDataButKeepsDirectories)
{
    fill();
    // A list that the document leaves out counts as empty, so its table is cleared and does not
    // keep the old rows.
    store().backup().importJson(Json{{"version", 22}});
    for (const auto& [member, table] : DatabaseJson::exportedTables())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM supplier_directory")), 1);
    const auto settings = store().getSettings();
    // Settings are replaced like the tables, except for those that stay with the installation: the
    // session token was not in the document and is still there.
    EXPECT_FALSE(settings.contains(QStringLiteral("workshopName")));
    EXPECT_EQ(settings.value(QStringLiteral("cloudSessionTokenLocalV1")), QStringLiteral("secret-token"));
}

TEST_F(DatabaseJsonTest, OlderDocumentMovesAssemblyProductsToTheRetailList)
{
    // The document has no `version` and so counts as an old one, in which `finalItemId` means an
    // inventory item. A current document must not go through this move, as its ids already mean
    // retail products.
    Json doc = Json::parse(R"({
      "inventoryItems": [{"id": 5, "name": "Power bank", "sku": "10005", "quantity": 3, "unitCost": 8,
                          "createdAt": 1, "updatedAt": 1}],
      "inventoryAssemblies": [{"id": 1, "finalItemId": 5, "quantityProduced": 2, "unitCost": 9,
                               "suggestedSellPrice": 20, "assembledAt": 1, "createdAt": 100}]
    })");
    store().backup().importJson(doc);
    const auto products = store().reads().getRetailProducts();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].name, QStringLiteral("Power bank"));
    // The 2 units produced move to the new product and leave 3 - 2 = 1 in the inventory, so the
    // sum of the stock stays 3.
    EXPECT_EQ(products[0].quantity, 2);
    EXPECT_EQ(store().reads().getInventoryItems().at(0).quantity, 1);
    // The retail product has an id of its own, and the assembly must be turned to it, or it would
    // still point at the inventory item's number.
    EXPECT_EQ(store().reads().getInventoryAssemblies().at(0).finalItemId, *products[0].id);
}

TEST_F(DatabaseJsonTest, SettingsValuesOfAnyKindBecomeTexts)
{
    store().backup().importJson(Json::parse(R"({"version": 22, "settings": {"a": 5, "b": 2.5, "c": true, "d": null,
                                       "e": "x", "installId": "KVD_from_backup"}})"));
    const auto s = store().getSettings();
    EXPECT_EQ(s.value(QStringLiteral("a")), QStringLiteral("5"));
    EXPECT_EQ(s.value(QStringLiteral("b")), QStringLiteral("2.5"));
    EXPECT_EQ(s.value(QStringLiteral("c")), QStringLiteral("true"));
    // A null setting is kept as an empty text, which is different from a missing key.
    EXPECT_TRUE(s.contains(QStringLiteral("d")) && s.value(QStringLiteral("d")).isEmpty());
    EXPECT_FALSE(s.contains(QStringLiteral("installId"))) << "a backup never sets the identity";
}

TEST_F(DatabaseJsonTest, LaterCustomerWithTheSamePhoneReplacesTheEarlier)
{
    // The list holds three kinds of edge case: a phone used twice, a row without an id, and the
    // bare number 7, which is no row and is passed over without refusing the document.
    store().backup().importJson(Json::parse(R"({"version": 22, "customers": [
        {"id": 1, "name": "first", "phone": "0750"}, {"id": 2, "name": "second", "phone": "0750"},
        {"name": "no id", "phone": "0770"}, 7]})"));
    const auto customers = store().reads().getCustomers();
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].name, QStringLiteral("no id"));
    EXPECT_EQ(customers[1].name, QStringLiteral("second"));
    // The later row comes in under its own id 2 and doesn't take over id 1 from the row it
    // replaces.
    EXPECT_EQ(customers[1].id, 2);
}

// A later row that shares an id or a unique value with earlier rows takes their place, and
// the rows after it are written as before.
struct ReplacingDocument : NamedCase
{
    // JSON text, put into the document unchanged.
    const char* customers;  // the document's customer list
    const char* expected;   // the stored customers as "id:name:phone", by id
};

class ReplacingImport : public DatabaseJsonTest, public ::testing::WithParamInterface<ReplacingDocument> {};

TEST_P(ReplacingImport, LaterRowsTakeThePlaceOfEarlierOnes)
{
    store().backup().importJson(Json::parse(std::string(R"({"version": 22, "customers": )") + GetParam().customers + "}"));
    QStringList stored;
    // Sorting by id makes the expected text independent of the order in which rows were replaced.
    for (const SqlRow& row : store().database().query(QStringLiteral("SELECT id, name, phone FROM customers ORDER BY id")))
        stored << QStringLiteral("%1:%2:%3").arg(row.value(0).toText(), row.value(1).toText(), row.value(2).toText());
    EXPECT_EQ(stored.join(QLatin1Char(' ')).toStdString(), GetParam().expected);
}

// In SameIdAndAnotherRowsPhone the third row shares its id with row a and its phone with row b, so
// it removes both and 1:c:2 is left. In SamePhoneWithoutIds a gets id 1 and b, replacing it, gets
// 2; the 1 is not used again and c gets 3.
INSTANTIATE_TEST_SUITE_P(DatabaseJson, ReplacingImport, ::testing::Values(
    ReplacingDocument{"SameId",
                      R"([{"id": 4, "name": "a", "phone": "1"}, {"id": 4, "name": "b", "phone": "2"},
                          {"id": 5, "name": "c", "phone": "3"}])",
                      "4:b:2 5:c:3"},
    ReplacingDocument{"SameIdAndAnotherRowsPhone",
                      R"([{"id": 1, "name": "a", "phone": "1"}, {"id": 2, "name": "b", "phone": "2"},
                          {"id": 1, "name": "c", "phone": "2"}, {"id": 3, "name": "d", "phone": "4"}])",
                      "1:c:2 3:d:4"},
    ReplacingDocument{"SamePhoneWithoutIds",
                      R"([{"name": "a", "phone": "1"}, {"name": "b", "phone": "1"}, {"name": "c", "phone": "5"}])",
                      "2:b:1 3:c:5"},
    ReplacingDocument{"EveryRowTheSame",
                      R"([{"id": 9, "name": "a", "phone": "1"}, {"id": 9, "name": "a", "phone": "1"},
                          {"id": 9, "name": "a", "phone": "1"}])",
                      "9:a:1"}),
    CaseName());

struct BadDocument : NamedCase
{
    const char* json;
    // The table goes by its SQL name, not the document's member name. Rows count from 1; 0 with an
    // empty column means that the fault lies in the member as a whole.
    const char* refusal;  // table/row/column
};

class RefusedImport : public DatabaseJsonTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(RefusedImport, NamesTheFaultAndLeavesTheStoreUnchanged)
{
    // The store needs contents first, or "unchanged" would also hold for an import that had
    // cleared it.
    fill();
    const Json before = content();
    const Json doc = Json::parse(GetParam().json);
    EXPECT_EQ(refusal([&] { store().backup().importJson(doc); }), GetParam().refusal);
    // The import clears tables and writes rows before it reaches a fault, so equal contents mean
    // that all of it was rolled back.
    EXPECT_EQ(content(), before);
    EXPECT_EQ(store().reads().getInventoryItems().size(), 1u) << "the store still loads";
}

INSTANTIATE_TEST_SUITE_P(DatabaseJson, RefusedImport, ::testing::Values(
    BadDocument{"QuantityAsWords",
                R"({"version": 22, "customers": [], "inventoryItems": [{"name": "a", "createdAt": 1, "updatedAt": 1},
                   {"name": "b", "quantity": "five", "createdAt": 1, "updatedAt": 1}]})",
                "inventory_items/2/quantity"},
    BadDocument{"QuantityAsDigitText",
                R"({"retailProducts": [{"name": "a", "quantity": "5", "createdAt": 1, "updatedAt": 1}]})",
                "retail_products/1/quantity"},
    BadDocument{"UnknownColumnName",
                R"({"customers": [{"name": "a", "phone": "1", "phone) VALUES ('x','y'); DROP TABLE devices; --": 1}]})",
                "customers/1/phone) VALUES ('x','y'); DROP TABLE devices; --"},
    BadDocument{"NullWhereAValueIsRequired", R"({"customers": [{"name": null, "phone": "1"}]})", "customers/1/name"},
    BadDocument{"RequiredColumnMissing", R"({"customers": [{"phone": "1"}]})", "customers/1/name"},
    BadDocument{"FractionalRowId", R"({"expenseCategories": [{"id": 2.5, "name": "x", "createdAt": 1, "updatedAt": 1}]})",
                "expense_categories/1/id"},
    BadDocument{"FractionalTicketStatus",
                R"({"devices": [{"ticketId": "1", "customerName": "", "customerPhone": "", "deviceModel": "", "issue": "",
                   "status": 1.5, "estimatedCost": 0, "paid": 0, "createdAt": 0, "updatedAt": 0, "note": ""}]})",
                "devices/1/status"},
    BadDocument{"FlagAsBoolean", R"({"productLocations": [{"name": "x", "isActive": true, "createdAt": 1, "updatedAt": 1}]})",
                "product_locations/1/isActive"},
    BadDocument{"ListWhereTextBelongs", R"({"customers": [{"name": ["a"], "phone": "1"}]})", "customers/1/name"},
    BadDocument{"HugeRealInIntegerColumn", R"({"retailProducts": [{"name": "a", "quantity": 1e300, "createdAt": 1, "updatedAt": 1}]})",
                "retail_products/1/quantity"},
    BadDocument{"TableAsText", R"({"version": 22, "devices": "none"})", "devices/0/"},
    BadDocument{"VersionAsText", R"({"version": "22"})", "version/0/"}),
    CaseName());

} // namespace
