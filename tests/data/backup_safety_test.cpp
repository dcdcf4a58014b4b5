/*
 * Runs a store kept in a temporary folder through backup import, export and reopening, and
 * compares a text dump of its tables from before and after each step. Tests usually fill a few
 * tables first, then act through the store singleton; resetting it to another folder gives an
 * empty store to restore into, and resetting it to the same folder lets a test alter the file
 * before the next access opens it again. Refused imports are turned into a "table/row/column"
 * string, so one comparison checks both that the import failed and where. The background check
 * tests start the check on a file path and wait for its finished signal.
 */
#include "data/app_database.h"
#include "data/database_json.h"
#include "data/json_limits.h"
#include "data/schema.h"
#include "data/shaped_export.h"
#include "data/store_error.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"
#include "support/named_case.h"
#include "support/store_files.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>

#include <cmath>
#include <limits>
#include <ostream>

#include <nlohmann/json.hpp>

// Backups and damaged store files: what the import refuses, what the export still writes,
// and what a store holding odd texts or a wrong version number does at its next opening.

namespace {

using Json = nlohmann::ordered_json;

// Writes all the openings, then all the closings: nested(3) gives "[[[]]]". With an object opening
// such as {"a": the innermost level has no value, so that text has the wanted depth without being
// valid JSON.
std::string nested(int depth, const char* open = "[", const char* close = "]")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

class BackupSafetyTest : public TempFolderTest
{
protected:
    // Looks the singleton up on each call, so after resetForTests the same expression reaches the
    // new store. A reference kept across a reset would not follow it.
    AppDatabase& store() { return AppDatabase::instance(); }
    void run(const QString& sql, const std::vector<SqlValue>& args = {}) { store().database().execute(sql, args); }

    // Every row of every table, the directories and secrets included, as text.
    std::string everything()
    {
        std::string all;
        // The table list comes from the schema, so a table added there is compared here without a
        // change to this helper.
        for (const QString& table : Schema::tableNames()) {
            // The fixed order by rowid makes two dumps of the same rows equal as strings; without
            // it SQLite promises no row order.
            SqlStatement st(store().database(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            all += table.toStdString() + ":";
            while (st.step()) {
                for (int i = 0; i < st.columnCount(); ++i)
                    all += std::string(st.columnUtf8(i)) + "|";
                all += "\n";
            }
        }
        return all;
    }

    // Other tests count on these rows: the export test's total of 6 is the customer, item,
    // assembly and sale from here plus two rows of its own. The supplier row and the settings are
    // not in that total, so adding a row to a counted table means changing that number.
    void fill()
    {
        run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (3, 'ئاراس', '07501112233')"));
        run(QStringLiteral("INSERT INTO inventory_items (id, name, sku, quantity, unitCost, createdAt, updatedAt) "
                           "VALUES (15, 'Screen', '10015', 4, 12.75, 1, 2)"));
        run(QStringLiteral("INSERT INTO inventory_assemblies (id, finalItemId, quantityProduced, componentsJson, assembledAt, createdAt) "
                           "VALUES (4, 15, 2, '[{\"itemId\":15,\"totalQuantity\":2}]', 5, 5)"));
        run(QStringLiteral("INSERT INTO retail_sales (id, receiptNo, total, paidAmount, createdAt) VALUES (11, 'R-11', 7, 0, 9)"));
        run(QStringLiteral("INSERT INTO supplier_directory (scope, name, createdAt, updatedAt) VALUES ('inventory', 'Zain', 1, 1)"));
        store().saveSetting(QStringLiteral("workshopName"), QStringLiteral("ورشة آراس"));
        store().saveSetting(QStringLiteral("installId"), QStringLiteral("KVD_local_identity_000001"));
    }

    // Runs the import and gives the place named by its ImportError, or "accepted" when nothing was
    // thrown. Another exception type passes through and fails the test, so a crash of a different
    // kind cannot look like a refusal.
    template <typename F>
    static std::string refusal(F f)
    {
        try {
            f();
        } catch (const ImportError& e) {
            return QStringLiteral("%1/%2/%3").arg(e.table()).arg(e.row()).arg(e.column()).toStdString();
        }
        return "accepted";
    }
};

// ---- refused documents ------------------------------------------------------------------

struct RefusedText : NamedCase
{
    std::string text;  // "@" stands for 400 nested lists
    // Table, row and column joined by slashes. Rows count from 1, so "customers/2/name" is the
    // second customer's name; row 0 stands for the settings or a table as a whole, and an empty
    // table name for the document itself.
    const char* refusal;
};
class RefusedBackupText : public BackupSafetyTest, public ::testing::WithParamInterface<RefusedText> {};

TEST_P(RefusedBackupText, NamesWhereAndChangesNoTable)
{
    // The tables need rows before the import, or a refusal that had already emptied them would
    // leave the dump unchanged and go unseen.
    fill();
    const std::string before = everything();
    std::string text = GetParam().text;
    // Replaces the first "@" alone. Square brackets need no escaping in JSON, so the same mark
    // works as a bare value and between quotes, where it becomes a text that holds JSON.
    if (const size_t at = text.find('@'); at != std::string::npos)
        text.replace(at, 1, nested(400));
    EXPECT_EQ(refusal([&] { store().backup().importJsonText(text); }), GetParam().refusal);
    EXPECT_EQ(everything(), before);
}

// Cases with broken bytes use ordinary literals, because a raw string would keep \xff as four
// characters. 1e999 is well-formed JSON but lies past the largest double, about 1.8e308. Among the
// ids, 9007199254740992 is 2^53, one more than the largest id accepted further down;
// 18446744073709551615 is 2^64 - 1, which a signed 64-bit integer cannot hold, and 9.3e18 is just
// above 2^63.
INSTANTIATE_TEST_SUITE_P(BackupSafety, RefusedBackupText, ::testing::Values(
    RefusedText{"DeepSetting", R"({"version": 22, "settings": {"a": 1, "dashboardQuickActionOrderV1": @}})",
                "settings/0/dashboardQuickActionOrderV1"},
    RefusedText{"DeepJsonTextColumn",
                R"({"devices": [{"ticketId": "1", "customerName": "", "customerPhone": "", "deviceModel": "", "issue": "",
                   "status": 0, "estimatedCost": 0, "paid": 0, "createdAt": 0, "updatedAt": 0, "note": "",
                   "imagePaths": "@"}]})",
                "devices/1/imagePaths"},
    RefusedText{"DeepAssemblyComponents",
                R"({"inventoryAssemblies": [{"finalItemId": 1, "componentsJson": "@", "assembledAt": 1, "createdAt": 1}]})",
                "inventory_assemblies/1/componentsJson"},
    RefusedText{"DeepValueInARow", R"({"customers": [{"name": "a", "phone": "1"}, {"name": @, "phone": "2"}]})",
                "customers/2/name"},
    RefusedText{"DeepRow", R"({"customers": [@]})", "customers/1/"},
    RefusedText{"InfiniteReal", R"({"retailProducts": [{"name": "a", "sellPrice": 1e999, "createdAt": 1, "updatedAt": 1}]})",
                "retail_products/1/sellPrice"},
    RefusedText{"NegativeInfiniteInSetting", R"({"settings": {"rate": -1e999}})", "settings/0/rate"},
    RefusedText{"InvalidUtf8InARow", "{\"customers\": [{\"name\": \"A\xff\", \"phone\": \"1\"}]}", "customers/1/name"},
    RefusedText{"InvalidUtf8InASetting", "{\"settings\": {\"workshopName\": \"\xc3\x28\"}}", "settings/0/workshopName"},
    RefusedText{"SettingsAsText", R"({"version": 22, "settings": "oops"})", "settings/0/"},
    RefusedText{"SettingsAsNumber", R"({"version": 22, "settings": 5})", "settings/0/"},
    RefusedText{"SettingsAsList", R"({"version": 22, "settings": [{"workshopName": "x"}]})", "settings/0/"},
    RefusedText{"SettingsAsBoolean", R"({"version": 22, "settings": false})", "settings/0/"},
    RefusedText{"DeepDocument", "@", "/0/"},
    // Ids the tables never use: the largest SQLite holds, past it, and none at or below 0.
    RefusedText{"RowIdAtTheLargestInteger", R"({"customers": [{"id": 9223372036854775807, "name": "a", "phone": "1"}]})",
                "customers/1/id"},
    RefusedText{"RowIdPastTheLargestInteger", R"({"customers": [{"id": 18446744073709551615, "name": "a", "phone": "1"}]})",
                "customers/1/id"},
    RefusedText{"RowIdJustPastTheRange", R"({"devicePayments": [{"id": 9007199254740992, "deviceId": 1, "amount": 1, "createdAt": 1}]})",
                "device_payments/1/id"},
    RefusedText{"RowIdAsALargeReal", R"({"customers": [{"id": 9.3e18, "name": "a", "phone": "1"}]})", "customers/1/id"},
    RefusedText{"RowIdZero", R"({"customers": [{"id": 0, "name": "a", "phone": "1"}]})", "customers/1/id"},
    RefusedText{"RowIdNegative", R"({"customers": [{"id": 2, "name": "a", "phone": "1"}, {"id": -9223372036854775808, "name": "b", "phone": "2"}]})",
                "customers/2/id"},
    // JSON kept inside a text: the settings load and the records parse it.
    RefusedText{"DeepJsonInsideATemplateText", R"({"settings": {"whatsappMessageTemplatesJsonV1": "@"}})",
                "settings/0/whatsappMessageTemplatesJsonV1"},
    RefusedText{"UnclosedListsInsideATemplateText",
                R"({"settings": {"whatsappMessageTemplatesJsonV1": ")" + std::string(600 * 1024, '[') + R"("}})",
                "settings/0/whatsappMessageTemplatesJsonV1"},
    RefusedText{"UnclosedObjectsInsideASettingText",
                R"({"settings": {"technicianDirectoryJson": ")" + [] {
                    // The raw string keeps the backslashes, so the quotes stay escaped in the
                    // outer document. Once decoded, the setting holds {"a": 4096 times, 20480
                    // characters, with nothing that closes them.
                    std::string opens;
                    for (int i = 0; i < 4096; ++i)
                        opens += R"({\"a\":)";
                    return opens;
                }() + R"("}})",
                "settings/0/technicianDirectoryJson"},
    // A built document would keep only the later list; read as it streams, both would be written.
    RefusedText{"TableGivenTwice", R"({"customers": [{"name": "a", "phone": "1"}], "customers": [{"name": "b", "phone": "2"}]})",
                "customers/0/"},
    RefusedText{"SettingsGivenTwice", R"({"settings": {"workshopName": "a"}, "settings": {}})", "/0/"},
    RefusedText{"NotAnObject", R"([{"customers": []}])", "/0/"},
    RefusedText{"TrailingText", R"({"customers": [{"name": "a", "phone": "1"}]} {})", "/0/"},
    RefusedText{"CutShort", R"({"customers": [{"name": "a", "phone": "1"}, {"name": "b")", "customers/2/name"}),
    CaseName());

// A backup read from a device in pieces, as a file is: a text value crossing the pieces' seams
// and rows after it come back as the same text gives them, and a fault in a later piece still
// changes nothing.
TEST_F(BackupSafetyTest, BackupReadInPiecesRestoresAsItsText)
{
    fill();
    // One value of 2560 * 1024 = 2621440 letters is by itself longer than the 2 << 20 = 2097152
    // bytes asserted below, so the size condition does not depend on the other rows.
    run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (9, ?, '07509998877')"),
        {QString(2560 * 1024, QLatin1Char('n'))});
    // These rows have to be exactly 3000, because the broken copy below expects its fault at row
    // 3000 of this table. The two-byte Arabic letters put characters that a seam could split into
    // the later pieces.
    for (int i = 0; i < 3000; ++i)
        run(QStringLiteral("INSERT INTO expense_categories (name, createdAt, updatedAt) VALUES (?, 1, 1)"),
            {QStringLiteral("فئة %1").arg(i)});
    QBuffer exported;
    exported.open(QIODevice::WriteOnly);
    store().backup().exportJsonTo(exported, 2);
    const std::string text = exported.data().toStdString();
    ASSERT_GT(text.size(), size_t(2) << 20);  // past two seams

    // Each way of importing gets its own new folder, so the second dump cannot owe anything to
    // rows left by the first. The exported bytes live in the buffer and outlast the reset.
    AppDatabase::resetForTests(path(QStringLiteral("from-text")));
    store().backup().importJsonText(text);
    const std::string fromText = everything();
    AppDatabase::resetForTests(path(QStringLiteral("from-device")));
    QBuffer device;
    device.setData(exported.data());
    device.open(QIODevice::ReadOnly);
    importJsonDeviceOn(store().database(), device);
    EXPECT_EQ(everything(), fromText);

    // The same text with its last category broken, past the first pieces.
    std::string broken = text;
    // Searching from the end for the key with its quotes finds the last category's name key. The
    // replacement has the same six characters, so the text keeps its length and stays valid JSON;
    // what is wrong is an unknown column, which the refusal names.
    const size_t last = broken.rfind("\"name\"");
    ASSERT_NE(last, std::string::npos);
    broken.replace(last, 6, "\"nome\"");
    QBuffer faulty;
    faulty.setData(QByteArray::fromStdString(broken));
    faulty.open(QIODevice::ReadOnly);
    // Taken after the successful import from the device, so the faulty import must leave that
    // restored content in place and not an empty store.
    const std::string restored = everything();
    EXPECT_EQ(refusal([&] { importJsonDeviceOn(store().database(), faulty); }), "expense_categories/3000/nome");
    EXPECT_EQ(everything(), restored);
}

// The ends of the ids' range, and texts that only look like JSON, are kept as they are.
TEST_F(BackupSafetyTest, RowIdsAtTheEndsOfTheRangeAndPlainTextsAreKept)
{
    // 7.0 is written as a real but has a whole value, and the query below finds it as id 7.
    // 9007199254740991 is 2^53 - 1, the upper end of the accepted ids. "[[[" is an unclosed list
    // by its look, yet it is kept here because workshopName is an ordinary text.
    store().backup().importJsonText(R"({"customers": [{"id": 1, "name": "a", "phone": "1"}, {"id": 9007199254740991, "name": "b", "phone": "2"},
                                              {"id": 7.0, "name": "c", "phone": "3"}],
                               "settings": {"printReceiptNote": "[thanks] {come again}", "workshopName": "[[["}})");
    EXPECT_EQ(store().database().queryCount(QStringLiteral("SELECT max(id) FROM customers")), 9007199254740991);
    EXPECT_EQ(store().database().queryCount(QStringLiteral("SELECT count(*) FROM customers WHERE id IN (1, 7)")), 2);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("printReceiptNote")), u"[thanks] {come again}");
}

// Documents built in memory (a caller's own) can hold what no JSON text can.
struct RefusedDocument : NamedCase
{
    // A plain function pointer, so each case is a lambda without captures and its document is
    // built inside the test that uses it.
    Json (*build)();
    const char* refusal;
};
class RefusedBuiltDocument : public BackupSafetyTest, public ::testing::WithParamInterface<RefusedDocument> {};

TEST_P(RefusedBuiltDocument, NamesWhereAndChangesNoTable)
{
    fill();
    const std::string before = everything();
    // Passed on as a value and never turned into text first: dump writes an infinity or a NaN as
    // null, which would hide the very number the import has to refuse.
    const Json document = GetParam().build();
    EXPECT_EQ(refusal([&] { store().backup().importJson(document); }), GetParam().refusal);
    EXPECT_EQ(everything(), before);
}

// The bytes ED A0 80 would encode a surrogate, which UTF-8 forbids, and 80 is a continuation byte
// with no lead. The broken setting name comes back in the refusal with U+FFFD (EF BF BD) for its
// bad byte. A fault inside a setting's list is reported under the setting's key, not under the
// element.
INSTANTIATE_TEST_SUITE_P(BackupSafety, RefusedBuiltDocument, ::testing::Values(
    RefusedDocument{"InfiniteReal",
                    [] { return Json{{"retailProducts", {{{"name", "a"}, {"costPrice", std::numeric_limits<double>::infinity()},
                                                          {"createdAt", 1}, {"updatedAt", 1}}}}}; },
                    "retail_products/1/costPrice"},
    RefusedDocument{"NotANumber",
                    [] { return Json{{"retailProducts", {{{"name", "a"}, {"quantity", std::nan("")},
                                                          {"createdAt", 1}, {"updatedAt", 1}}}}}; },
                    "retail_products/1/quantity"},
    RefusedDocument{"InvalidUtf8Text",
                    [] { return Json{{"customers", {{{"name", std::string("\xed\xa0\x80")}, {"phone", "1"}}}}}; },
                    "customers/1/name"},
    RefusedDocument{"InvalidUtf8SettingName",
                    [] { return Json{{"settings", {{std::string("key\xfe"), "x"}}}}; }, "settings/0/key\xef\xbf\xbd"},
    RefusedDocument{"InvalidUtf8InsideASetting",
                    [] { return Json{{"settings", {{"order", {"a", std::string("\x80")}}}}}; }, "settings/0/order"},
    RefusedDocument{"DeepSetting",
                    [] {
                        Json deep = Json::array();
                        // Each round wraps the value in one more list, so the one empty list
                        // becomes 2001 levels. Moving it avoids copying the whole growing tree
                        // every time.
                        for (int i = 0; i < 2000; ++i)
                            deep = Json::array({std::move(deep)});
                        return Json{{"settings", {{"dashboardQuickActionOrderV1", std::move(deep)}}}};
                    },
                    "settings/0/dashboardQuickActionOrderV1"}),
    CaseName());

TEST_F(BackupSafetyTest, SettingsAbsentOrNullStillEmptyTheSettings)
{
    fill();
    // null is accepted here, while a text, a number, a list or false in the same place is refused.
    store().backup().importJsonText(R"({"version": 22, "settings": null})");
    EXPECT_FALSE(store().getSettings().contains(QStringLiteral("workshopName")));
    // installId must survive although the import empties the other setting: it keeps the value
    // this store had before.
    EXPECT_EQ(store().getSettings().value(QStringLiteral("installId")), QStringLiteral("KVD_local_identity_000001"));
}

// ---- export ------------------------------------------------------------------------------

TEST_F(BackupSafetyTest, StreamedExportIsTheDocumentsOwnTextAndRestores)
{
    // A set time keeps any moment written into the exports equal; the streamed text and the
    // document are made by separate calls and compared character by character.
    ManualClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 8, 7, 6)));
    fill();
    run(QStringLiteral("INSERT INTO expenses (id, categoryId, title, amount, recurrenceUnit, firstDueAt, createdAt, updatedAt, note) "
                       "VALUES (5, 1, 'Rent \"main\"\\\t\n', 0.1, 'month', 1, 1, 1, ?)"),
            {QStringLiteral("tab\there, bell\x07, ش")});
    // One very large and one very small real, so that both number writers have to produce an
    // exponent.
    run(QStringLiteral("INSERT INTO retail_products (id, name, quantity, costPrice, sellPrice, createdAt, updatedAt) "
                       "VALUES (30, 'Case', 9, 1e21, 3.5e-7, 1, 1)"));
    // In dump, 2 indents each level by two spaces, 0 gives line breaks without indentation and -1
    // puts everything on one line. The streamed writer has to match all three layouts.
    for (const int indent : {2, 0, -1}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        std::vector<std::pair<long long, long long>> reports;
        store().backup().exportJsonTo(buffer, indent, [&](long long done, long long total) { reports.emplace_back(done, total); });
        EXPECT_EQ(buffer.data().toStdString(), store().backup().exportJson().dump(indent)) << "indent " << indent;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().first, reports.back().second);
        EXPECT_EQ(reports.back().second, 6) << "customers, item, assembly, sale, expense, product";
    }

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    store().backup().exportJsonTo(buffer);
    // Has to be read before the reset, since afterwards the same call would describe the new,
    // empty store.
    Json exported = store().backup().exportJson();
    AppDatabase::resetForTests(path(QStringLiteral("other")));
    // Starts below zero so that a first report of 0 rows done passes the check that progress never
    // goes back.
    long long lastDone = -1;
    store().backup().importJsonText(buffer.data().toStdString(), [&](long long done, long long total) {
        EXPECT_GE(done, lastDone);
        EXPECT_LE(done, total);
        lastDone = done;
    });
    EXPECT_EQ(lastDone, 6);
    EXPECT_EQ(store().backup().exportJson(), exported);
}

// Whole amounts take a shorter way to text than other numbers; both give dump's own text,
// at the edges of that way too.
TEST_F(BackupSafetyTest, StreamedExportWritesNumbersAsTheDocumentDoes)
{
    ManualClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 8, 7, 6)));
    // 999999999999999 and 1e15 are neighbours on both sides of a digit count, -0.0 must keep its
    // sign, and 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992. 5e-324 is
    // the smallest positive double, and 0.1 + 0.2 needs 17 digits to come back exactly.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 3000.0, -250000.0, 0.5, 12.25, 999999999999999.0,
                             -999999999999999.0, 1e15, -1e15, 1e16, 9007199254740993.0, 1e300, 5e-324,
                             0.1 + 0.2, 2.5e-5};
    qint64 id = 100;
    // Ids rise with the position in the list, so product i of the export belongs to values[i]. The
    // sell price holds the negated value: values[8] is 999999999999999.0, hence the minus sign
    // expected below.
    for (const double v : values)
        run(QStringLiteral("INSERT INTO retail_products (id, name, quantity, costPrice, sellPrice, createdAt, updatedAt) "
                           "VALUES (?, 'Case', 1, ?, ?, 1, 1)"),
            {SqlValue(++id), SqlValue(v), SqlValue(-v)});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    store().backup().exportJsonTo(buffer);
    const Json document = store().backup().exportJson();
    EXPECT_EQ(buffer.data().toStdString(), document.dump(2));
    ASSERT_EQ(document["retailProducts"].size(), std::size(values));
    EXPECT_EQ(document["retailProducts"][4]["costPrice"].dump(), "3000.0");
    EXPECT_EQ(document["retailProducts"][8]["sellPrice"].dump(), "-999999999999999.0");
}

// Texts are scanned eight bytes at a time: a character to escape at every place of a longer
// text, beside Arabic letters, comes out as the document's text has it.
TEST_F(BackupSafetyTest, StreamedExportEscapesTextsAsTheDocumentDoes)
{
    ManualClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 8, 7, 6)));
    // Eight letters, one two-byte Arabic letter and nine more letters make 19 bytes, so an
    // eight-byte step ends right before the Arabic letter when nothing is inserted ahead of it.
    const std::string plain = "abcdefgh\xd8\xb4ijklmnopq";
    qint64 id = 0;
    for (const char special : {'"', '\\', '\n', '\x01', '\x1f'}) {
        // Going up to and including the size also puts the character at the very end: 20 places
        // for each of five characters, 100 rows. At place 9 it falls between the two bytes of the
        // Arabic letter; fromStdString then replaces the broken halves, so the stored text is
        // still valid.
        for (size_t at = 0; at <= plain.size(); ++at) {
            std::string text = plain;
            text.insert(at, 1, special);
            run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (?, ?, ?)"),
                {SqlValue(++id), SqlValue(QString::fromStdString(text)), SqlValue(QString::number(id))});
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    store().backup().exportJsonTo(buffer);
    EXPECT_EQ(buffer.data().toStdString(), store().backup().exportJson().dump(2));
}

TEST_F(BackupSafetyTest, StoredTextThatIsNotUtf8IsExportedWithReplacementCharactersAndLogged)
{
    // CAST takes the bytes 41 FF 42 as text without checking them, which is how a text that is not
    // UTF-8 gets into the table; binding a QString could not do it.
    run(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (7, CAST(X'41FF42' AS TEXT), '1')"));
    store().saveSetting(QStringLiteral("workshopName"), QStringLiteral("ok"));
    // Changes the row that saveSetting has just made certain exists. C3 opens a two-byte
    // character, but 28 is an ordinary bracket and cannot complete it.
    run(QStringLiteral("UPDATE settings SET value = CAST(X'C328' AS TEXT) WHERE key = 'workshopName'"));
    LogCapture log;
    Json document;
    ASSERT_NO_THROW(document = store().backup().exportJson());
    // The literal is split because B is a hex digit: written in one piece, \xbdB would be read as
    // a single, too large escape.
    EXPECT_EQ(document["customers"][0]["name"], "A\xef\xbf\xbd" "B");
    // dump throws on a text that is not valid UTF-8, so its success shows that the bad bytes were
    // replaced in the document itself and not just when it is written out.
    EXPECT_NO_THROW(document.dump(2));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_NO_THROW(store().backup().exportJsonTo(buffer));
    EXPECT_TRUE(isValidUtf8(buffer.data().toStdString()));
    EXPECT_EQ(Json::parse(buffer.data().toStdString())["customers"][0]["name"], "A\xef\xbf\xbd" "B");
    EXPECT_TRUE(log.all().contains(QStringLiteral("customers row 7, column name"))) << log.all().toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("settings"))) << log.all().toStdString();
}

// ---- stored texts the records parse -----------------------------------------------------

TEST_F(BackupSafetyTest, StoreHoldingOverDeepJsonTextsStillReadsThemAsEmpty)
{
    // 100000 openings and as many closings, far past the limit, written straight into the columns
    // because the import would refuse them.
    const QString deep = QString::fromStdString(nested(100000));
    run(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, status, estimatedCost, "
                       "paid, createdAt, updatedAt, note, imagePaths, attachments) VALUES ('1', '', '', '', '', 0, 0, 0, 1, 1, '', ?, ?)"),
        {deep, deep});
    run(QStringLiteral("INSERT INTO inventory_assemblies (finalItemId, componentsJson, assembledAt, createdAt) VALUES (1, ?, 1, 1)"),
        {deep});
    // Each repetition opens a list and an object, so this text is 200000 levels deep and has no
    // value at its centre.
    run(QStringLiteral("INSERT INTO raffle_campaigns (winnersJson, startAt, endAt, createdAt, updatedAt) VALUES (?, 1, 2, 1, 1)"),
        {QString::fromStdString(nested(100000, "[{\"w\":", "}]"))});

    const auto devices = store().reads().getDevices();
    // The row itself must still be read. Just the column that cannot be parsed turns into an empty
    // list, so one bad text does not hide a ticket.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0].imagePaths.isEmpty());
    EXPECT_TRUE(devices[0].attachments.isEmpty());
    EXPECT_TRUE(store().reads().getInventoryAssemblies().at(0).components().empty());
    EXPECT_TRUE(store().reads().getRaffleCampaigns().at(0).winners().empty());
    // Within the limit the same texts are still lists.
    EXPECT_TRUE(parseJsonWithinDepth(nested(kMaxJsonDepth)).has_value());
    // The limit is inclusive: exactly kMaxJsonDepth levels are read, and one more is refused by
    // the parsing and by the plain text check alike.
    EXPECT_FALSE(parseJsonWithinDepth(nested(kMaxJsonDepth + 1)).has_value());
    EXPECT_FALSE(jsonTextWithinDepth(nested(kMaxJsonDepth + 1)));
    EXPECT_TRUE(jsonTextWithinDepth("not json at all"));
}

// A JSON text kept inside a value: refused past the size or the depth limit, read within them;
// a text holding no JSON list or object is no JSON text at all.
TEST(JsonTextInValue, RefusedPastTheSizeOrTheDepthLimit)
{
    // The letters alone fill the size limit, and the brackets and quotes add four bytes. The depth
    // is just 1, so the size is the reason for this refusal. An empty problem text means that the
    // value is accepted.
    const std::string large = "[\"" + std::string(kMaxJsonTextInValueBytes, 'a') + "\"]";
    EXPECT_NE(jsonTextInValueProblem(large), "");
    EXPECT_FALSE(parseJsonTextInValue(large));
    // The leading space checks that a text is still taken for JSON when its first bracket comes
    // after white space.
    EXPECT_NE(jsonTextInValueProblem(" " + std::string(600 * 1024, '[')), "");
    EXPECT_FALSE(parseJsonTextInValue(std::string(600 * 1024, '[')));
    EXPECT_NE(jsonTextInValueProblem(nested(kMaxJsonDepth + 1, "{\"a\":", "}")), "");
    EXPECT_EQ(jsonTextInValueProblem(nested(kMaxJsonDepth)), "");
    EXPECT_TRUE(parseJsonTextInValue(nested(kMaxJsonDepth)));
    // A quoted text with brackets inside is a JSON string, and closing brackets alone open
    // nothing, so neither counts as a list or an object.
    for (const char* plain : {"", "note", "12", "\"[[[[\"", "  ]]]]"})
        EXPECT_EQ(jsonTextInValueProblem(plain), "") << plain;
}

TEST(JsonDepth, CountsWithoutRecursionAndStopsPastTheLimit)
{
    Json deep = Json::array();
    for (int i = 1; i < 5000; ++i)
        deep = Json::array({std::move(deep)});
    // With the default limit the count ends one past it, which tells a caller "too deep" without
    // walking the rest. The higher limit below gives the true depth: one list plus 4999 wrappings
    // is 5000.
    EXPECT_EQ(jsonDepth(deep), kMaxJsonDepth + 1);
    EXPECT_EQ(jsonDepth(deep, 10000), 5000);
    // The outer object is level 1, its list 2, the object in that list 3 and the empty list 4. An
    // empty list counts as a level, while a bare number has depth 0.
    EXPECT_EQ(jsonDepth(Json::parse(R"({"a": [1, {"b": []}], "c": 2})")), 4);
    EXPECT_EQ(jsonDepth(Json(5)), 0);
}

TEST(Utf8, WellFormedOnly)
{
    EXPECT_TRUE(isValidUtf8("plain ascii text longer than eight bytes"));
    EXPECT_TRUE(isValidUtf8("ئاراس \xf0\x9f\x94\xa7"));
    // In order: a byte UTF-8 never uses, a two-byte and a three-byte overlong form of "/", a
    // surrogate, a code point past U+10FFFF, a character cut short at the end of the text and a
    // continuation byte with no lead.
    for (const char* bad : {"\xff", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "abc\xe2\x82", "\x80"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

// ---- a damaged version number -----------------------------------------------------------

class DamagedVersion : public BackupSafetyTest, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedVersion, CurrentStoreIsMarkedCurrentWithNothingMoved)
{
    fill();
    // An unpaid sale of the item that fill() put in stock: if old upgrade steps ran again, changed
    // stock or a changed paid amount would show in the dump.
    run(QStringLiteral("INSERT INTO inventory_sales (id, receiptNo, itemId, quantity, totalAmount, paidAmount, soldAt, createdAt) "
                       "VALUES (6, 'S-6', 15, 1, 20, 0, 3, 3)"));
    const std::string before = everything();
    // The path is taken while the store is still open. The reset then comes before the raw
    // connection writes the version number, and that connection ends with its block, before the
    // store opens the file again.
    const QString file = store().database().path();
    AppDatabase::resetForTests(databaseFolder());
    {
        SqlConnection raw(file, SqlConnection::Mode::ReadWrite);
        raw.setUserVersion(GetParam());
    }
    LogCapture log;
    // This dump is the first access after the reset, so it is what opens the store; the log
    // capture has to exist before it to see the opening's message.
    EXPECT_EQ(everything(), before) << "no stock moved, no credit sale marked paid";
    EXPECT_EQ(store().database().userVersion(), AppDatabase::kSchemaVersion);
    EXPECT_TRUE(log.all().contains(QStringLiteral("no data moved"))) << log.all().toStdString();
}

// Test names may hold letters, digits and underscores, so -1 needs a word in place of its minus
// sign.
INSTANTIATE_TEST_SUITE_P(BackupSafety, DamagedVersion, ::testing::Values(5, 28, -1),
                         [](const auto& info) { return info.param < 0 ? std::string("Negative") : std::to_string(info.param); });

// ---- numbers the store never holds --------------------------------------------------------

class NonFiniteNumber : public BackupSafetyTest, public ::testing::WithParamInterface<double>
{
};

// An infinity would be exported as null and refused by the import; a NaN binds as NULL.
TEST_P(NonFiniteNumber, IsRefusedByEveryWriteAndTheBackupStillRestores)
{
    fill();
    const QString before = storeContent(store());
    RetailProductModel product;
    product.name = QStringLiteral("Case");
    product.costPrice = GetParam();
    // Caught by hand because the error's code is checked too. The line after the write is reached
    // only when the value was wrongly accepted.
    try {
        store().cashier().insertRetailProduct(product);
        ADD_FAILURE() << "stored";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("NUMBER_NOT_FINITE"));
    }
    try {
        // The same refusal must come from a plain statement with a bound value, not just from the
        // cashier's insert. The statement has no WHERE, so the item from fill() would show any
        // change.
        store().database().execute(QStringLiteral("UPDATE inventory_items SET unitCost = ?"), {GetParam()});
        ADD_FAILURE() << "stored";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("NUMBER_NOT_FINITE"));
    }
    EXPECT_EQ(storeContent(store()), before);
    // The round trip gives back an empty text when the restored store matches.
    EXPECT_EQ(backupRoundTrip(store()), QString());
}

INSTANTIATE_TEST_SUITE_P(BackupSafety, NonFiniteNumber,
                         ::testing::Values(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN()),
                         [](const auto& info) {
                             // NaN is tested first, because every ordering comparison with it is
                             // false and it would otherwise be named MinusInfinity, giving two
                             // cases the same name.
                             return std::isnan(info.param) ? std::string("NaN") : info.param > 0 ? std::string("Infinity")
                                                                                                  : std::string("MinusInfinity");
                         });

// ---- a damaged file ---------------------------------------------------------------------

TEST_F(BackupSafetyTest, DamagedIndexStillOpensAndFailsTheBackgroundCheck)
{
    fill();
    // Read before the reset, since asking the store for it afterwards would open the file that is
    // about to be damaged.
    const QString file = store().database().path();
    AppDatabase::resetForTests(databaseFolder());
    ASSERT_TRUE(damageStoreIndex(file, "idx_discount_coupons_phone"));

    EXPECT_EQ(store().reads().getCustomers().size(), 1u) << "the store opens and reads";
    StoreIntegrityCheck check;
    // The spy is connected before the check starts, so the signal cannot be missed. wait runs the
    // event loop for up to 60000 ms and returns false if nothing arrives, which ends the test
    // before spy.at(0) is read.
    QSignalSpy spy(&check, &StoreIntegrityCheck::finished);
    check.start(file);
    ASSERT_TRUE(spy.wait(60000));
    const QString verdict = spy.at(0).at(0).toString();
    EXPECT_NE(verdict, QStringLiteral("ok"));
    EXPECT_TRUE(verdict.contains(QStringLiteral("Page"))) << verdict.toStdString();
}

// An index that lost its entries reads page by page without a fault: only a check that
// compares each index with its table finds it.
TEST_F(BackupSafetyTest, IndexThatLostItsEntriesFailsTheBackgroundCheck)
{
    fill();
    const QString file = store().database().path();
    AppDatabase::resetForTests(databaseFolder());
    ASSERT_TRUE(dropStoreIndexEntries(file, "idx_inventory_updatedAt"));
    {
        SqlConnection raw(file, SqlConnection::Mode::ReadOnly);
        EXPECT_EQ(raw.queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 1) << "the table keeps its row";
        // INDEXED BY forces SQLite to read through this index; left to choose, it could scan the
        // table and find the row. The item's updatedAt is 2, so a sound index would return 1 here.
        EXPECT_EQ(raw.queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items INDEXED BY idx_inventory_updatedAt "
                                                "WHERE updatedAt > 0")),
                  0)
            << "the index lost it";
    }
    StoreIntegrityCheck check;
    QSignalSpy spy(&check, &StoreIntegrityCheck::finished);
    check.start(file);
    ASSERT_TRUE(spy.wait(60000));
    const QString verdict = spy.at(0).at(0).toString();
    EXPECT_NE(verdict, QStringLiteral("ok"));
    EXPECT_TRUE(verdict.contains(QStringLiteral("idx_inventory_updatedAt"))) << verdict.toStdString();
}

// A check that cannot run (the file is not a store at all) is a finding, never "ok".
TEST_F(BackupSafetyTest, CheckThatCannotRunIsAFinding)
{
    const QString file = path(QStringLiteral("not-a-store.db"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of "x" lack the header a SQLite file begins with. The file is closed next, so the
    // bytes are on disk before the check opens it.
    f.write(QByteArray(8192, 'x'));
    f.close();
    StoreIntegrityCheck check;
    QSignalSpy spy(&check, &StoreIntegrityCheck::finished);
    check.start(file);
    ASSERT_TRUE(spy.wait(60000));
    const QString verdict = spy.at(0).at(0).toString();
    EXPECT_NE(verdict, QStringLiteral("ok"));
    EXPECT_FALSE(verdict.isEmpty());
}

TEST_F(BackupSafetyTest, SoundStorePassesTheBackgroundCheck)
{
    fill();
    StoreIntegrityCheck check;
    QSignalSpy spy(&check, &StoreIntegrityCheck::finished);
    // The check runs on the file while the store still has it open, and must neither fail nor
    // report a fault because of that.
    check.start(store().database().path());
    ASSERT_TRUE(spy.wait(60000));
    const QString verdict = spy.at(0).at(0).toString();
    EXPECT_EQ(verdict, QStringLiteral("ok"));
}

// Kept as SQLite does: a commit whose log frames are damaged is dropped at the next opening,
// with everything after it, and the commits before it are kept.
TEST_F(BackupSafetyTest, DamagedLogFrameDropsOnlyTheCommitItHolds)
{
    SqlConnection& db = store().database();
    // Turns off the automatic checkpoint, so both commits stay in the log file and are not moved
    // into the store before the copy is made.
    db.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    // Each statement outside a transaction is its own commit, so the two customers end up in
    // separate groups of frames and one can be lost without the other.
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('kept', '07501110001')"));
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('dropped', '07501110002')"));
    const int pageSize = int(db.queryCount(QStringLiteral("PRAGMA page_size")));
    // The files as a power cut leaves them: the log not yet moved into the store.
    const QString copy = path(QStringLiteral("after-crash"));
    ASSERT_TRUE(QDir().mkpath(copy));
    // Copied while the store is still open: when the last connection closes, SQLite normally moves
    // the log into the store and deletes it. The shared-memory file is left out because SQLite
    // rebuilds it from the log.
    for (const char* ending : {"", "-wal"}) {
        const QString name = QStringLiteral("korvanta.db") + QLatin1String(ending);
        ASSERT_TRUE(QFile::copy(QDir(databaseFolder()).filePath(name), QDir(copy).filePath(name)));
    }
    QFile wal(QDir(copy).filePath(QStringLiteral("korvanta.db-wal")));
    ASSERT_TRUE(wal.open(QIODevice::ReadWrite));
    // A log file has a 32-byte header, then frames of a 24-byte header and one page each. With
    // 4096-byte pages a frame is 4120 bytes, so two commits need at least 32 + 8240 = 8272 bytes.
    const qint64 frame = 24 + pageSize;
    ASSERT_GE(wal.size(), 32 + 2 * frame);
    // The last frame is the second commit's: a few bytes of its page changed.
    ASSERT_TRUE(wal.seek(wal.size() - pageSize / 2));
    wal.write(QByteArray(8, char(0x5A)));
    wal.close();

    AppDatabase::resetForTests(copy);
    QStringList names;
    for (const CustomerModel& c : store().reads().getCustomers())
        names << c.name;
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(store().database().integrityCheck(), QStringLiteral("ok"));
}

TEST_F(BackupSafetyTest, ZeroLengthFileBecomesANewEmptyStore)
{
    // The folder is made by hand because the store has not been opened yet in this test; the empty
    // file must be there before the first call to store().
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    {
        // Opening for writing creates the file with no bytes, and the end of the block closes it
        // before the store opens it.
        QFile empty(QDir(databaseFolder()).filePath(QStringLiteral("korvanta.db")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(store().database().userVersion(), AppDatabase::kSchemaVersion);
    EXPECT_TRUE(store().reads().getCustomers().empty());
    run(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('first', '07501110001')"));
    EXPECT_EQ(store().reads().getCustomers().size(), 1u);
}

} // namespace
