/*
 * Drives the technician, category and barcode scanner operations over a real store and checks the
 * returned bool, the last snack message and the rows or settings left behind. A typical test seeds
 * rows straight into the store, reloads the workshop's lists where the operation is meant to see
 * them, calls the operation through ops(), and then reads the store again instead of trusting the
 * lists in memory. Refusals come from SQLite triggers that RAISE(ABORT), so the database itself
 * exercises the rollback. Time comes from the fixture's clock and timers, which a test has to
 * advance before it can tell a new data version from the old one or see a delayed save.
 */
#include "data/app_database.h"
#include "data/directory_store.h"
#include "data/spare_part_store.h"
#include "data/sql_connection.h"
#include "platform/command_runner.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_section_state.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/technician_operations.h"
#include "support/named_case.h"
#include "support/operations_fixture.h"
#include "support/records.h"
#include "support/refused_write.h"
#include "technicians/technician_directory.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Phone key handed to knownTechnicianProfiles in place of the regional normalizer used by the
// codec. Trimming is enough here because the tests compare plain digit strings and don't depend on
// any country's number format.
QString phoneKey(const QString& phone)
{
    return phone.trimmed();
}

// The technician operations over a real store, with the directory's codec installed as the
// application's module installs it.
class TechnicianOpsTest : public OperationsFixture<TechnicianOperations>
{
protected:
    // The base set-up runs first because the codec is installed into the workshop's registry.
    // Without the codec in place, the technician directory setting would not go through the
    // conversion the application uses.
    void SetUp() override
    {
        OperationsFixture::SetUp();
        // The lambda looks up regional() on each call instead of keeping one normalizer, so phone
        // numbers follow the regional object the workshop holds at that moment.
        installTechnicianDirectoryCodec(workshop().settingCodecs(), [this](const QString& p) { return workshop().regional()->normalizePhoneNumber(p); });
    }

    // Inserts directly through the store, so the workshop's loaded lists don't know the ticket
    // until loadData runs. All the technician fields are filled on purpose: a rename must keep the
    // note and duration, a deletion must empty them, and neither could be seen on blank fields.
    // Returns the row id, not the ticket number passed in.
    qint64 addTicket(const QString& id, const QString& technician, qint64 status = 0)
    {
        DeviceModel d = records::ticket(id);
        d.technicianName = technician;
        d.technicianPhone = QStringLiteral("0750 111");
        d.technicianNote = QStringLiteral("bring the screen");
        d.technicianScheduledAt = qint64(1'700'000'100'000);
        d.technicianDurationMin = qint64(45);
        d.status = status;
        return store().tickets().insertDevice(d);
    }
    // The stored ticket by row id.
    DeviceModel ticket(qint64 id)
    {
        // Scans a fresh read of the tickets, so assertions see what the database holds and not
        // what the lists remember.
        for (const DeviceModel& d : store().reads().getDevices())
            if (d.id == id)
                return d;
        return {};
    }
    // Returns void because the ASSERT macros need a void function. A failure leaves this helper,
    // not the test that called it.
    void saveDirectory(const std::vector<TechnicianProfile>& profiles)
    {
        ASSERT_TRUE(workshop().saveSetting(Setting::technicianDirectory, technicianProfilesToVariant(profiles)));
    }
    std::vector<TechnicianProfile> directory() { return ops().directory(); }
    // The raw JSON text of the setting, next to directory(), which gives the same data as
    // profiles. Tests use it where the written form itself matters, such as "[]" for an emptied
    // directory.
    QString storedDirectory() { return store().getSettings().value(QStringLiteral("technicianDirectoryJson")); }
};

// Four spellings of one name, differing in letter case and outer whitespace, must be renamed
// together. The test first shows that the list counts them as one technician, then that the rename
// reaches the same four tickets.
TEST_F(TechnicianOpsTest, RenameReachesEveryTicketTheListsCountAsTheSameTechnician)
{
    // SQL's LOWER and TRIM would miss the upper-case Ö and the tab; the list merges all four.
    const qint64 a = addTicket(QStringLiteral("1"), QStringLiteral("Ömer"));
    const qint64 b = addTicket(QStringLiteral("2"), QStringLiteral("ÖMER"));
    const qint64 c = addTicket(QStringLiteral("3"), QStringLiteral("  ömer "));
    const qint64 d = addTicket(QStringLiteral("4"), QStringLiteral("\tÖmer"));
    // The same letters without the diaeresis make a different name: matching ignores case and
    // surrounding whitespace, not accents. This ticket must come through the rename untouched.
    const qint64 other = addTicket(QStringLiteral("5"), QStringLiteral("Omer"));
    workshop().loadData();
    const std::vector<TechnicianProfile> known =
        knownTechnicianProfiles({}, workshop().lists().tickets().devices(), phoneKey);
    // Five tickets fold into two technicians, with four of them counted under the front entry and
    // one left for "Omer".
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known.front().usageCount, 4);

    // The new name comes first and the current name last. " Öz " is stored trimmed as "Öz", the
    // empty phone replaces the "0750 111" on the tickets, and lower-case "ömer" finds all four
    // spellings.
    EXPECT_TRUE(ops().saveTechnicianProfile(QStringLiteral(" Öz "), QStringLiteral(""), QStringLiteral("ömer")));
    for (const qint64 id : {a, b, c, d}) {
        const DeviceModel t = ticket(id);
        EXPECT_EQ(t.technicianName, QStringLiteral("Öz"));
        EXPECT_EQ(t.technicianPhone, QString());
        // A rename touches name and phone only as far as these fields go; the note and duration
        // belong to the visit and stay. Deletion is the operation that clears them.
        EXPECT_EQ(t.technicianNote, QStringLiteral("bring the screen"));
        EXPECT_EQ(t.technicianDurationMin, qint64(45));
    }
    EXPECT_EQ(ticket(other).technicianName, QStringLiteral("Omer"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Technician profile updated successfully"));
    // The edit saved the technician in the directory and the list follows the reload.
    EXPECT_EQ(directory(), (std::vector<TechnicianProfile>{{QStringLiteral("Öz"), QString(), 0}}));
    // The saved profile carries a usage count of 0, and the 4 is counted from the loaded tickets.
    // The test makes no loadData call after the rename, so this also shows that the operation
    // brought the lists up to date.
    EXPECT_EQ(knownTechnicianProfiles(directory(), workshop().lists().tickets().devices(), phoneKey).front(),
              (TechnicianProfile{QStringLiteral("Öz"), QString(), 4}));
}

// Deleting a technician clears name, phone, note, schedule and duration on finished tickets as
// well as open ones, and leaves the tickets themselves in place.
TEST_F(TechnicianOpsTest, DeleteClearsScheduleDurationAndNoteOfDeliveredTicketsToo)
{
    // The directory's phone differs from the "0750 111" on the tickets, so the match has to come
    // from the name.
    saveDirectory({{QStringLiteral("Ali"), QStringLiteral("0770"), 0}});
    const qint64 delivered = addTicket(QStringLiteral("1"), QStringLiteral("ALI "), 3);
    const qint64 open = addTicket(QStringLiteral("2"), QStringLiteral("Ali"));
    workshop().loadData();
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();
    // The data version is a time in milliseconds. Without this step the deletion could stamp the
    // same value as before, and the strict comparison below would fail.
    clock.advance(1000);

    EXPECT_TRUE(ops().deleteTechnicianProfile(QStringLiteral("ali")));
    for (const qint64 id : {delivered, open}) {
        const DeviceModel t = ticket(id);
        EXPECT_EQ(t.technicianName, QString());
        EXPECT_EQ(t.technicianPhone, QString());
        EXPECT_EQ(t.technicianNote, QString());
        EXPECT_FALSE(t.technicianScheduledAt.has_value());
        EXPECT_FALSE(t.technicianDurationMin.has_value());
    }
    // The delivered ticket keeps its status: only the technician's data is taken off it.
    EXPECT_EQ(ticket(delivered).status, 3);
    EXPECT_TRUE(directory().empty());
    // The last profile leaves an empty JSON array in the setting, not a missing or blank value.
    EXPECT_EQ(storedDirectory(), QStringLiteral("[]"));
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), versionBefore);
    EXPECT_EQ(lastSnack(), QStringLiteral("Technician data removed from records"));
}

// A name that matches nothing is still a successful deletion. The call returns true, writes the
// directory again and raises the data version, and only the message tells the user that no record
// was found.
TEST_F(TechnicianOpsTest, DeleteOfAnUnknownNameStillWritesAndBumps)
{
    // The padded name makes the directory's normal form visible: " Zed " must read "Zed" in the
    // stored JSON after the deletion of somebody else.
    saveDirectory({{QStringLiteral(" Zed "), QString(), 0}});
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();
    clock.advance(1000);
    EXPECT_TRUE(ops().deleteTechnicianProfile(QStringLiteral("Nobody")));
    EXPECT_EQ(lastSnack(), QStringLiteral("No records found for technician"));
    // Written again in its normal form.
    EXPECT_EQ(storedDirectory(), QStringLiteral("[{\"name\":\"Zed\",\"phone\":\"\"}]"));
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), versionBefore);
}

// A refused directory write must undo the ticket changes made in the same operation. Rename and
// deletion are both tried against the same trigger, and afterwards the ticket, the stored JSON and
// the directory in memory must all be as seeded.
TEST_F(TechnicianOpsTest, RefusedWriteLeavesTicketsDirectoryAndSettingAsTheyWere)
{
    saveDirectory({{QStringLiteral("Ali"), QStringLiteral("0770"), 0}});
    const qint64 id = addTicket(QStringLiteral("1"), QStringLiteral("ali"));
    workshop().loadData();
    const QString storedBefore = storedDirectory();
    // Created after saveDirectory, which the trigger would refuse as well. The WHEN clause limits
    // it to the directory's key, so other settings can still be written. The test relies on the
    // store writing a setting with an INSERT even when its key already exists.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_directory BEFORE INSERT ON settings "
                             "WHEN NEW.key = 'technicianDirectoryJson' BEGIN SELECT RAISE(ABORT, 'DIRECTORY_REFUSED'); END"));

    EXPECT_FALSE(ops().saveTechnicianProfile(QStringLiteral("Sami"), QString(), QStringLiteral("Ali")));
    // Only the prefix is compared, because the rest of the message carries the error's own text.
    // The full message is printed if the check fails.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to update technician profile: "))) << lastSnack().toStdString();
    EXPECT_FALSE(ops().deleteTechnicianProfile(QStringLiteral("Ali")));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to delete technician profile: "))) << lastSnack().toStdString();

    EXPECT_EQ(ticket(id).technicianName, QStringLiteral("ali"));
    EXPECT_EQ(ticket(id).technicianNote, QStringLiteral("bring the screen"));
    EXPECT_EQ(storedDirectory(), storedBefore);
    EXPECT_EQ(directory(), (std::vector<TechnicianProfile>{{QStringLiteral("Ali"), QStringLiteral("0770"), 0}}));
    // The busy state has to end on the failure path too, otherwise the application would stay
    // marked as working after a refused write.
    EXPECT_FALSE(workshop().status().isBusy());
}

// How a ticket naming the technician reached the store after the lists were last read.
struct UnseenTicketCase : NamedCase
{
    // None adds no further ticket. ThisConnectionUnreloaded inserts through the store without
    // loadData, OtherConnection inserts through a second connection to the same database, and
    // InsideOpenTransaction inserts within a transaction that the test itself opens around the
    // operation.
    enum class Write { None, ThisConnectionUnreloaded, OtherConnection, InsideOpenTransaction };
    Write write;
    bool remove; // the profile deleted rather than renamed
};

class UnseenTickets : public TechnicianOpsTest, public ::testing::WithParamInterface<UnseenTicketCase>
{
};

// The rename and the deletion take the tickets from the loaded list when it holds the table;
// a ticket the list has not seen yet is changed all the same, and afterwards the list equals
// a fresh read of the store.
TEST_P(UnseenTickets, EveryStoredTicketOfTheNameIsChangedAndTheListEqualsTheStore)
{
    const UnseenTicketCase& c = GetParam();
    const qint64 seen = addTicket(QStringLiteral("1"), QStringLiteral("Ali"));
    const qint64 other = addTicket(QStringLiteral("2"), QStringLiteral("Omer"));
    workshop().loadData();
    // Zero means the case has no late ticket; the checking loop skips it.
    qint64 unseen = 0;
    // The late ticket spells the name "ALI ", so it has to be found by the folded name even though
    // the list has not loaded it. An exact comparison with "ali" would miss it.
    DeviceModel late = records::ticket(QStringLiteral("3"));
    late.technicianName = QStringLiteral("ALI ");
    switch (c.write) {
    case UnseenTicketCase::Write::None:
        break;
    case UnseenTicketCase::Write::ThisConnectionUnreloaded:
        unseen = store().tickets().insertDevice(late);
        break;
    case UnseenTicketCase::Write::OtherConnection: {
        // Scoped to this case, so the second connection is closed before the operation under test
        // starts writing.
        SqlConnection second(db().path(), SqlConnection::Mode::ReadWrite);
        second.execute(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, "
                                      "status, estimatedCost, paid, createdAt, updatedAt, note, technicianName) "
                                      "VALUES ('3', 'Sara', '0750', 'A10', 'screen', 0, 0, 0, 1, 1, '', 'ALI ')"));
        // SQLite keeps the last inserted row id per connection, so it must be read from the
        // connection that did the insert.
        unseen = second.lastInsertRowId();
        break;
    }
    // The insert waits until the transaction is open further down; doing it here would commit it
    // on its own and repeat an earlier case.
    case UnseenTicketCase::Write::InsideOpenTransaction:
        break;
    }
    // One call shared by both branches below, so the cases differ in when the ticket arrives and
    // not in how the operation is called.
    const auto act = [&] {
        return c.remove ? ops().deleteTechnicianProfile(QStringLiteral("ali"))
                        : ops().saveTechnicianProfile(QStringLiteral("Sami"), QString(), QStringLiteral("ali"));
    };
    if (c.write == UnseenTicketCase::Write::InsideOpenTransaction) {
        // The write and the rename in one caller's transaction: the list cannot vouch for
        // rows written inside it.
        SqlTransaction transaction(db());
        // The insert and the operation both run before the commit, so the operation has to work
        // inside a transaction it did not open and find a row that is not yet committed.
        unseen = store().tickets().insertDevice(late);
        EXPECT_TRUE(act());
        transaction.commit();
        // The caller ended the transaction, so the caller also reloads the lists before they are
        // compared with the store.
        workshop().loadData();
    } else {
        EXPECT_TRUE(act());
    }

    // A deletion leaves the name empty, while a rename leaves "Sami". The seen ticket and the late
    // one must agree on this.
    const QString expected = c.remove ? QString() : QStringLiteral("Sami");
    for (const qint64 id : {seen, unseen}) {
        if (id) {
            EXPECT_EQ(ticket(id).technicianName, expected) << "ticket " << id;
        }
    }
    EXPECT_EQ(ticket(other).technicianName, QStringLiteral("Omer"));
    const std::vector<DeviceModel> stored = store().reads().getDevices();
    // Equal sizes come first: the loop below walks the stored rows, so a surplus row held only by
    // the list would otherwise go unnoticed.
    ASSERT_EQ(workshop().lists().tickets().devices().size(), stored.size());
    for (const DeviceModel& d : stored) {
        const auto held = std::find_if(workshop().lists().tickets().devices().begin(), workshop().lists().tickets().devices().end(),
                                       [&d](const DeviceModel& h) { return h.id == d.id; });
        ASSERT_NE(held, workshop().lists().tickets().devices().end()) << "ticket " << *d.id;
        EXPECT_EQ(held->technicianName, d.technicianName) << "ticket " << *d.id;
        EXPECT_EQ(held->technicianPhone, d.technicianPhone) << "ticket " << *d.id;
        EXPECT_EQ(held->technicianNote, d.technicianNote) << "ticket " << *d.id;
        // The modification time is compared too, so a list patched in memory must carry the same
        // stamp as the row that was written.
        EXPECT_EQ(held->updatedAt, d.updatedAt) << "ticket " << *d.id;
    }
}

// The four ways a ticket can arrive, each run once as a rename and once as a deletion, which gives
// eight cases.
INSTANTIATE_TEST_SUITE_P(
    Writes, UnseenTickets,
    ::testing::Values(UnseenTicketCase{{"RenameAfterAReload"}, UnseenTicketCase::Write::None, false},
                      UnseenTicketCase{{"RenameAfterAWriteNotReloaded"}, UnseenTicketCase::Write::ThisConnectionUnreloaded, false},
                      UnseenTicketCase{{"RenameAfterAnotherConnectionsWrite"}, UnseenTicketCase::Write::OtherConnection, false},
                      UnseenTicketCase{{"RenameInTheTransactionOfTheWrite"}, UnseenTicketCase::Write::InsideOpenTransaction, false},
                      UnseenTicketCase{{"DeleteAfterAReload"}, UnseenTicketCase::Write::None, true},
                      UnseenTicketCase{{"DeleteAfterAWriteNotReloaded"}, UnseenTicketCase::Write::ThisConnectionUnreloaded, true},
                      UnseenTicketCase{{"DeleteAfterAnotherConnectionsWrite"}, UnseenTicketCase::Write::OtherConnection, true},
                      UnseenTicketCase{{"DeleteInTheTransactionOfTheWrite"}, UnseenTicketCase::Write::InsideOpenTransaction, true}),
    CaseName());

// One call on the technician directory with the message and directory it must leave. The same
// fields serve three operations, and which of them are read depends on op.
struct TechnicianMessageCase : NamedCase
{
    enum Op { Add, Edit, Delete } op;
    // The name to add, the new name of an edit, or the name to delete.
    QString first;
    QString phone;
    // The name being replaced; read by Edit alone.
    QString current;
    bool result;
    QString message;
    // The directory afterwards: name=phone, in order.
    QStringList directory;
};

class TechnicianMessages : public TechnicianOpsTest, public ::testing::WithParamInterface<TechnicianMessageCase>
{
};

// Before each case: Ali (0770) saved, Sara saved without a phone, one ticket naming "ALI".
TEST_P(TechnicianMessages, ShowsTheOutcomeAndLeavesTheDirectory)
{
    const TechnicianMessageCase& c = GetParam();
    saveDirectory({{QStringLiteral("Ali"), QStringLiteral("0770"), 0}, {QStringLiteral("Sara"), QString(), 0}});
    addTicket(QStringLiteral("1"), QStringLiteral("ALI"));
    workshop().loadData();
    // Drops what the set-up may have shown, so lastSnack() speaks for this call only. The silent
    // deletion of a blank name depends on it.
    snacks->clear();
    bool result = false;
    switch (c.op) {
    case TechnicianMessageCase::Add: result = ops().addTechnicianProfile(c.first, c.phone); break;
    case TechnicianMessageCase::Edit: result = ops().saveTechnicianProfile(c.first, c.phone, c.current); break;
    case TechnicianMessageCase::Delete: result = ops().deleteTechnicianProfile(c.first); break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(lastSnack(), c.message);
    // Joined as name=phone and compared as a whole list, so a wrong order, a duplicate entry or a
    // lost phone each fails. Bilal, for example, must come out between Ali and Sara.
    QStringList listed;
    for (const TechnicianProfile& p : directory())
        listed.append(p.name + QLatin1Char('=') + p.phone);
    EXPECT_EQ(listed, c.directory);
}

using TM = TechnicianMessageCase;
// Only "ALI" has a ticket, so editing Sara changes the directory and returns true while the
// message reports no records. An emptied phone is taken literally for the same technician, giving
// "Ali=", but renaming Sara onto the saved Ali without a phone merges the two and keeps
// "Ali=0770". Deleting SARA counts as a removal because her directory entry goes, even with no
// ticket.
INSTANTIATE_TEST_SUITE_P(
    Directory, TechnicianMessages,
    ::testing::Values(
        TM{{"AddBlankName"}, TM::Add, QStringLiteral("  "), {}, {}, false, QStringLiteral("Technician name is required"), {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}},
        TM{{"AddNew"}, TM::Add, QStringLiteral(" Bilal "), QStringLiteral("0751"), {}, true, QStringLiteral("Technician added successfully"),
           {QStringLiteral("Ali=0770"), QStringLiteral("Bilal=0751"), QStringLiteral("Sara=")}},
        TM{{"AddExactSavedNameWithoutPhone"}, TM::Add, QStringLiteral("Ali"), {}, {}, true, QStringLiteral("Technician already exists"),
           {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}},
        // A saved name added again says what the add did to the saved entry, never "added".
        TM{{"AddSavedNameInOtherCase"}, TM::Add, QStringLiteral("ALI"), {}, {}, true,
           QStringLiteral("Technician \"Ali\" already exists; the name now reads \"ALI\""),
           {QStringLiteral("ALI=0770"), QStringLiteral("Sara=")}},
        TM{{"AddSavedNameWithANewPhone"}, TM::Add, QStringLiteral("Sara"), QStringLiteral("0761"), {}, true,
           QStringLiteral("Technician \"Sara\" already exists; the phone was updated"),
           {QStringLiteral("Ali=0770"), QStringLiteral("Sara=0761")}},
        TM{{"AddSavedNameInOtherCaseWithANewPhone"}, TM::Add, QStringLiteral("ali"), QStringLiteral("0771"), {}, true,
           QStringLiteral("Technician \"Ali\" already exists; the name now reads \"ali\" and the phone was updated"),
           {QStringLiteral("ali=0771"), QStringLiteral("Sara=")}},
        TM{{"AddSavedNameWithItsOwnPhone"}, TM::Add, QStringLiteral("Ali"), QStringLiteral("0770"), {}, true,
           QStringLiteral("Technician already exists"), {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}},
        TM{{"EditBlankCurrent"}, TM::Edit, QStringLiteral("Ali"), {}, QStringLiteral(" "), false,
           QStringLiteral("Current and new technician names are required"), {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}},
        TM{{"EditWithoutTickets"}, TM::Edit, QStringLiteral("Sarah"), QStringLiteral("0760"), QStringLiteral("sara"), true,
           QStringLiteral("No records found for the selected technician"), {QStringLiteral("Ali=0770"), QStringLiteral("Sarah=0760")}},
        TM{{"EditEmptiedPhone"}, TM::Edit, QStringLiteral("Ali"), {}, QStringLiteral("Ali"), true,
           QStringLiteral("Technician profile updated successfully"), {QStringLiteral("Ali="), QStringLiteral("Sara=")}},
        TM{{"EditOntoAnotherSavedKeepsItsPhone"}, TM::Edit, QStringLiteral("Ali"), {}, QStringLiteral("Sara"), true,
           QStringLiteral("No records found for the selected technician"), {QStringLiteral("Ali=0770")}},
        TM{{"DeleteBlankIsSilent"}, TM::Delete, QStringLiteral(" "), {}, {}, false, QString(), {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}},
        TM{{"DeleteSavedWithoutTickets"}, TM::Delete, QStringLiteral("SARA"), {}, {}, true,
           QStringLiteral("Technician data removed from records"), {QStringLiteral("Ali=0770")}},
        TM{{"DeleteUnknown"}, TM::Delete, QStringLiteral("Nobody"), {}, {}, true, QStringLiteral("No records found for technician"),
           {QStringLiteral("Ali=0770"), QStringLiteral("Sara=")}}),
    CaseName());

// --- categories ------------------------------------------------------------------------------

class CategoryOpsTest : public OperationsFixture<CategoryOperations>
{
protected:
    // Writes the part without the category operations, so its category gets no row in the category
    // directory. Tests can therefore tell categories in use on items from categories that were
    // saved.
    qint64 addPart(const QString& name, const QString& category)
    {
        InventoryItemModel item = records::part(name, 1);
        item.category = category;
        return SparePartStore::insertInventoryItem(store(), item);
    }
    // The retail counterpart of addPart. Products are a separate scope, so giving one the same
    // category name as a part shows whether an operation crosses over.
    qint64 addProduct(const QString& name, const QString& category)
    {
        RetailProductModel product = records::product(name, 1);
        product.category = category;
        return store().cashier().insertRetailProduct(product);
    }
    // Returns the categories in the order the store lists the parts. Tests name their parts A, B,
    // C as they insert them, so the expected list reads the same whether by age or by name.
    QStringList partCategories()
    {
        QStringList out;
        for (const InventoryItemModel& i : store().reads().getInventoryItems())
            out.append(i.category);
        return out;
    }
    QStringList productCategories()
    {
        QStringList out;
        for (const RetailProductModel& p : store().reads().getRetailProducts())
            out.append(p.category);
        return out;
    }
    // The names in the category directory for one scope, "inventory" or "retail", whether or not
    // an item uses them.
    QStringList saved(const QString& scope)
    {
        QStringList out;
        for (const CategoryUsageProfile& c : store().reads().getCategoryDirectory(scope))
            out.append(c.name);
        return out;
    }
};

// Renaming folds case and outer whitespace beyond ASCII, as for technicians: "Écrans", "ÉCRANS "
// and a tab before "écrans" are one category, and "Ecrans" without the accent is another.
TEST_F(CategoryOpsTest, RenameMatchesEveryFormOfTheNameAndSavesTheNewOne)
{
    addPart(QStringLiteral("A"), QStringLiteral("Écrans"));
    addPart(QStringLiteral("B"), QStringLiteral("ÉCRANS "));
    addPart(QStringLiteral("C"), QStringLiteral("\técrans"));
    addPart(QStringLiteral("D"), QStringLiteral("Ecrans"));
    addProduct(QStringLiteral("P"), QStringLiteral("écrans"));
    // The new name comes first, the current one second. Swapping them would look for "Screens",
    // which no part uses yet.
    EXPECT_TRUE(ops().renameInventoryCategory(QStringLiteral("Screens"), QStringLiteral("écrans")));
    EXPECT_EQ(partCategories(), (QStringList{QStringLiteral("Screens"), QStringLiteral("Screens"), QStringLiteral("Screens"),
                                             QStringLiteral("Ecrans")}));
    // The product shares the old name but belongs to the retail scope, so an inventory rename must
    // pass it by.
    EXPECT_EQ(productCategories(), QStringList{QStringLiteral("écrans")});
    EXPECT_EQ(saved(QStringLiteral("inventory")), QStringList{QStringLiteral("Screens")});
    EXPECT_TRUE(saved(QStringLiteral("retail")).isEmpty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Category updated successfully"));
}

// Renaming onto a category that is already saved merges the two directory rows into one, and the
// new spelling wins.
TEST_F(CategoryOpsTest, RenameOntoAnotherSavedCategoryLeavesOneRow)
{
    ASSERT_TRUE(ops().addInventoryCategory(QStringLiteral("Batteries")));
    ASSERT_TRUE(ops().addInventoryCategory(QStringLiteral("Cells")));
    addPart(QStringLiteral("A"), QStringLiteral("cells"));
    addPart(QStringLiteral("B"), QStringLiteral("Batteries"));
    EXPECT_TRUE(ops().renameInventoryCategory(QStringLiteral("BATTERIES"), QStringLiteral("Cells")));
    EXPECT_EQ(saved(QStringLiteral("inventory")), QStringList{QStringLiteral("BATTERIES")});
    // Part A moves from "cells" to "BATTERIES". Part B was not in the renamed category, so it
    // keeps its own spelling "Batteries" although the directory row now reads differently.
    EXPECT_EQ(partCategories(), (QStringList{QStringLiteral("BATTERIES"), QStringLiteral("Batteries")}));
    // A change of letter case keeps the one row and rewrites it.
    EXPECT_TRUE(ops().renameInventoryCategory(QStringLiteral("batteries"), QStringLiteral("BATTERIES")));
    EXPECT_EQ(saved(QStringLiteral("inventory")), QStringList{QStringLiteral("batteries")});
    // This time the current name folds to the same key as both parts' categories, so the two
    // spellings end up alike.
    EXPECT_EQ(partCategories(), (QStringList{QStringLiteral("batteries"), QStringLiteral("batteries")}));
}

// Walks one retail category through its outcomes in turn: added, respelled, unchanged, and refused
// for a blank name. The steps build on each other, so their order matters.
TEST_F(CategoryOpsTest, AddInOtherCaseRewritesTheSavedRow)
{
    ASSERT_TRUE(ops().addRetailCategory(QStringLiteral("Cases")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category added successfully"));
    EXPECT_TRUE(ops().addRetailCategory(QStringLiteral(" CASES ")));
    EXPECT_EQ(saved(QStringLiteral("retail")), QStringList{QStringLiteral("CASES")});
    // The message quotes the spelling that was saved before and the one that replaced it, with the
    // outer spaces of " CASES " removed.
    EXPECT_EQ(lastSnack(), QStringLiteral("Category \"Cases\" already exists; it now reads \"CASES\""));
    // The same name again changes nothing and says so.
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    // Moves the clock so that a needless write would produce a different version and break the
    // equality check below.
    clock.advance(1000);
    EXPECT_TRUE(ops().addRetailCategory(QStringLiteral("CASES")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category already exists"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    EXPECT_EQ(saved(QStringLiteral("retail")), QStringList{QStringLiteral("CASES")});
    EXPECT_FALSE(ops().addRetailCategory(QStringLiteral("  ")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category name is required"));
    EXPECT_FALSE(ops().renameRetailCategory(QStringLiteral("X"), QString()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Current and new category names are required"));
}

// Deleting a category blanks it on the items of its own scope and removes its directory row. The
// items survive, and the other scope's items keep the same name.
TEST_F(CategoryOpsTest, DeleteEmptiesTheItemsOfItsScopeOnly)
{
    ASSERT_TRUE(ops().addRetailCategory(QStringLiteral("Cables")));
    addProduct(QStringLiteral("P"), QStringLiteral("CABLES"));
    addPart(QStringLiteral("A"), QStringLiteral("Cables"));
    EXPECT_TRUE(ops().deleteRetailCategory(QStringLiteral("cables")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Category removed from related items"));
    EXPECT_EQ(productCategories(), QStringList{QString()});
    // The product is still there with an empty category; the deletion removes no item.
    EXPECT_EQ(store().reads().getRetailProducts().size(), 1u);
    EXPECT_EQ(partCategories(), QStringList{QStringLiteral("Cables")});
    EXPECT_TRUE(saved(QStringLiteral("retail")).isEmpty());
    // As with technicians, a name that matches nothing returns true and differs only in its
    // message.
    EXPECT_TRUE(ops().deleteRetailCategory(QStringLiteral("Nothing")));
    EXPECT_EQ(lastSnack(), QStringLiteral("No items found for category"));
}

// The parts and the category directory are written as one unit, so refusing the directory row must
// also bring back the old category on the part.
TEST_F(CategoryOpsTest, RefusedDirectoryWriteLeavesTheItemsRenamedNowhere)
{
    addPart(QStringLiteral("A"), QStringLiteral("Screens"));
    // The part is added first, yet the directory is empty at this point, since addPart makes no
    // directory row. That is why the scope must still be empty after the refused rename.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_category BEFORE INSERT ON category_directory "
                             "BEGIN SELECT RAISE(ABORT, 'CATEGORY_REFUSED'); END"));
    EXPECT_FALSE(ops().renameInventoryCategory(QStringLiteral("Displays"), QStringLiteral("Screens")));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Failed to update category: "))) << lastSnack().toStdString();
    EXPECT_EQ(partCategories(), QStringList{QStringLiteral("Screens")});
    EXPECT_TRUE(saved(QStringLiteral("inventory")).isEmpty());
    EXPECT_FALSE(workshop().status().isBusy());
}

// Counts the event over five successful kinds of change in both scopes to pin down which ones
// raise it.
TEST_F(CategoryOpsTest, OnlySparePartsAddAndDeleteStartTheStoreProfilePush)
{
    int pushes = 0;
    const Subscription joined =
        ops().events().sparePartCategoriesChanged.subscribe(QStringLiteral("countPushes"), [&pushes] { ++pushes; });
    ops().addInventoryCategory(QStringLiteral("A"));
    ops().renameInventoryCategory(QStringLiteral("B"), QStringLiteral("A"));
    ops().deleteInventoryCategory(QStringLiteral("B"));
    ops().addRetailCategory(QStringLiteral("C"));
    ops().deleteRetailCategory(QStringLiteral("C"));
    // Two of the five calls count: adding "A" and deleting "B" in the inventory scope. The
    // inventory rename and both retail calls raise nothing on this event.
    EXPECT_EQ(pushes, 2);
}

// --- the directories' writes and their data version -------------------------------------------

// Categories and technicians over one store: a refused later row of a write leaves its earlier
// rows and the data version as they were; taken again, the write and its version are kept.
struct DirectoryRoadCase : NamedCase
{
    const char* refusedEvent;  // INSERT, UPDATE or DELETE
    const char* refusedTable;
    const char* refusedKey;    // a settings key the refusal is limited to, or null
    // Run twice by the test with the same arguments, first against the trigger and then without
    // it, so it must be a change that still applies after the refused attempt.
    std::function<bool(TechnicianOperations&, CategoryOperations&)> write;
};

// Adds category operations next to the technician ones, both on the same workshop, and seeds one
// row of each kind that the writes may change: a profile, a ticket, a part and a saved category.
class DirectoryRoads : public TechnicianOpsTest, public ::testing::WithParamInterface<DirectoryRoadCase>
{
protected:
    void SetUp() override
    {
        // Has to come first: it installs the directory codec that saveDirectory below depends on.
        TechnicianOpsTest::SetUp();
        categories = std::make_unique<CategoryOperations>(workshop());
        saveDirectory({{QStringLiteral("Ali"), QStringLiteral("0770"), 0}});
        ticketRow = addTicket(QStringLiteral("1"), QStringLiteral("ali"));
        InventoryItemModel item = records::part(QStringLiteral("A"), 1);
        item.category = QStringLiteral("Screens");
        SparePartStore::insertInventoryItem(store(), item);
        // The deletion case needs this row. SQLite fires a BEFORE DELETE trigger per deleted row,
        // so with an empty directory the trigger would refuse nothing.
        DirectoryStore::upsertCategoryDirectory(store(), QStringLiteral("Screens"), DirectoryStore::CategoryScope::Inventory);
        workshop().loadData();
    }
    void TearDown() override
    {
        // The category operations work on the workshop, so they are released before the base
        // fixture takes its set-up down.
        categories.reset();
        TechnicianOpsTest::TearDown();
    }
    // What the writes of this table touch, as one text.
    QString rows()
    {
        // Ticket name, ticket note, directory JSON, part categories and saved inventory
        // categories, joined with "|". The seeded state starts with "ali|bring the screen" and
        // ends with "Screens|Screens", so one comparison catches a change in any of them.
        QStringList out{ticket(ticketRow).technicianName, ticket(ticketRow).technicianNote, storedDirectory()};
        for (const InventoryItemModel& i : store().reads().getInventoryItems())
            out << i.category;
        for (const CategoryUsageProfile& c : store().reads().getCategoryDirectory(QStringLiteral("inventory")))
            out << c.name;
        return out.join(QLatin1Char('|'));
    }

    std::unique_ptr<CategoryOperations> categories;
    qint64 ticketRow = 0;
};

// Attempts the write twice. With the trigger in place nothing may change, neither the rows nor the
// version; once the trigger is dropped the same write must go through and stamp both.
TEST_P(DirectoryRoads, ARefusedLaterRowKeepsTheRowsAndTheDataVersion)
{
    const DirectoryRoadCase& c = GetParam();
    const QString before = rows();
    const QString version = storedDataVersion();
    // The version is held in two places, the store and the settings in memory. Both are
    // remembered, because a rollback in the database alone would leave the one in memory ahead.
    const qint64 shown = workshop().settings().cloud().localDataVersionMs();
    // Puts the clock past the seeded version, so a version that slipped through the refused write
    // would show as a difference.
    clock.advance(1000);
    // NEW exists only in INSERT and UPDATE triggers, so a DELETE case has to leave the key null.
    // With a null key the trigger refuses every matching row of the table.
    const QString when = c.refusedKey ? QStringLiteral(" WHEN NEW.key = '%1'").arg(QLatin1String(c.refusedKey)) : QString();
    // For TechnicianAdd the placeholders give BEFORE INSERT ON settings WHEN NEW.key =
    // 'technicianDirectoryJson'; for the category cases the WHEN part is empty.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_road BEFORE %1 ON %2%3 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                  .arg(QLatin1String(c.refusedEvent), QLatin1String(c.refusedTable), when));

    EXPECT_FALSE(c.write(ops(), *categories));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(storedDataVersion(), version);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), shown);
    EXPECT_FALSE(workshop().status().isBusy());

    // Taken again, the rows and their version reach the store in the same commit.
    db().exec(QStringLiteral("DROP TRIGGER refuse_road"));
    clock.advance(1000);
    EXPECT_TRUE(c.write(ops(), *categories));
    EXPECT_NE(rows(), before);
    // The exact stamp is known because the clock stands still during the call: the stored text and
    // the number in memory must both equal nowMs().
    EXPECT_EQ(storedDataVersion(), QString::number(clock.nowMs()));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

// In these cases the refused row belongs to a directory. The edits, renames and deletions change
// tickets or parts as well, so without a shared transaction those changes could outlive the
// refusal.
INSTANTIATE_TEST_SUITE_P(Writes, DirectoryRoads, ::testing::Values(
    DirectoryRoadCase{"TechnicianAdd", "INSERT", "settings", "technicianDirectoryJson",
                      [](TechnicianOperations& t, CategoryOperations&) {
                          return t.addTechnicianProfile(QStringLiteral("Sami"), QStringLiteral("0771"));
                      }},
    DirectoryRoadCase{"TechnicianEditAfterItsTickets", "INSERT", "settings", "technicianDirectoryJson",
                      [](TechnicianOperations& t, CategoryOperations&) {
                          return t.saveTechnicianProfile(QStringLiteral("Sami"), QString(), QStringLiteral("Ali"));
                      }},
    DirectoryRoadCase{"TechnicianDeletionAfterItsTickets", "INSERT", "settings", "technicianDirectoryJson",
                      [](TechnicianOperations& t, CategoryOperations&) { return t.deleteTechnicianProfile(QStringLiteral("Ali")); }},
    DirectoryRoadCase{"CategoryAdd", "INSERT", "category_directory", nullptr,
                      [](TechnicianOperations&, CategoryOperations& k) { return k.addInventoryCategory(QStringLiteral("Cables")); }},
    DirectoryRoadCase{"CategoryRenameAfterItsItems", "INSERT", "category_directory", nullptr,
                      [](TechnicianOperations&, CategoryOperations& k) {
                          return k.renameInventoryCategory(QStringLiteral("Displays"), QStringLiteral("Screens"));
                      }},
    DirectoryRoadCase{"CategoryDeletionAfterItsItems", "DELETE", "category_directory", nullptr,
                      [](TechnicianOperations&, CategoryOperations& k) { return k.deleteInventoryCategory(QStringLiteral("Screens")); }}),
    CaseName());

// --- the barcode scanner ---------------------------------------------------------------------

class ScannerTest : public OperationsFixture<ScannerSettingsOperations>
{
protected:
    // Replaces the command runner with one that records calls and gives prepared answers, so no
    // scanner test starts a real program through ops().
    void SetUp() override
    {
        OperationsFixture::SetUp();
        ops().setCommandRunner(&runner);
    }
    RecordingCommandRunner runner;
};

struct SummaryCase : NamedCase
{
    QString mode;
    QString scannerName;
    bool autoFocus;
    QString summary;
};
class ScannerSummary : public ScannerTest, public ::testing::WithParamInterface<SummaryCase>
{
};

// Sets the three parts through their own update calls and reads them back as one line, joined with
// bullets.
TEST_P(ScannerSummary, JoinsModeNameAndFocusWord)
{
    ops().updateDesktopBarcodeScannerMode(GetParam().mode);
    ops().updateDesktopBarcodeScannerName(GetParam().scannerName);
    ops().updateDesktopBarcodeScannerAutoFocus(GetParam().autoFocus);
    EXPECT_EQ(ops().desktopBarcodeScannerSummary(), GetParam().summary);
}

// The mode is matched without regard to case or outer spaces: "BT" and " BlueTooth " both read as
// Bluetooth HID, and an unknown word such as "serial" falls back to USB HID. " Front desk " is
// trimmed, and a name of blanks is left out together with its bullet.
INSTANTIATE_TEST_SUITE_P(
    Scanner, ScannerSummary,
    ::testing::Values(SummaryCase{{"NoNameAutoFocus"}, QStringLiteral("usb_hid"), QString(), true, QStringLiteral("USB HID • Auto focus")},
                      SummaryCase{{"NamedManual"}, QStringLiteral("bluetooth_hid"), QStringLiteral(" Front desk "), false,
                                  QStringLiteral("Bluetooth HID • Front desk • Manual focus")},
                      SummaryCase{{"StoredBt"}, QStringLiteral("BT"), QString(), true, QStringLiteral("Bluetooth HID • Auto focus")},
                      SummaryCase{{"BluetoothAnyCase"}, QStringLiteral(" BlueTooth "), QString(), true, QStringLiteral("Bluetooth HID • Auto focus")},
                      SummaryCase{{"UnknownIsUsb"}, QStringLiteral("serial"), QStringLiteral("  "), false, QStringLiteral("USB HID • Manual focus")}),
    CaseName());

TEST_F(ScannerTest, AStoredBtModeIsReadAsBluetoothAtStartUp)
{
    // Written straight to the store, bypassing the mode update, so the short form is what the
    // settings load finds.
    store().saveSetting(QStringLiteral("desktopBarcodeScannerMode"), QStringLiteral("BT"));
    // loadSettings is a coroutine; waitFor runs an event loop until it has finished, so the checks
    // below see the loaded values.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_TRUE(ops().desktopBarcodeScannerUsesBluetooth());
    // The short form is gone from the store as well: reading the setting back gives the full mode
    // name.
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerMode")), QStringLiteral("bluetooth_hid"));
}

// Covers what a scanner sends as keystrokes. A submission of nothing but whitespace must not
// overwrite a code or show a message, and a code followed by Tab must be recorded once, without
// the Tab.
TEST_F(ScannerTest, ABurstWithTabAndEnterRecordsTheCodeOnceAndBlanksNothing)
{
    ScannerSectionState section;
    section.setOperations(&ops());
    // The spies are attached before the first submission, because they record only signals sent
    // after their creation.
    QSignalSpy cleared(&section, &ScannerSectionState::testFieldCleared);
    QSignalSpy focus(&section, &ScannerSectionState::testFieldFocusRequested);
    const qint64 versionBefore = workshop().settings().cloud().localDataVersionMs();

    section.submitTest(QStringLiteral("  \t\r\n "));
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerLastTestCode(), QString());
    EXPECT_TRUE(snacks->isEmpty());
    // Even an empty scan hands the focus back to the test field, ready for the next one.
    EXPECT_EQ(focus.count(), 1);

    section.submitTest(QStringLiteral("ABC123\t"));
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerLastTestCode(), QStringLiteral("ABC123"));
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerLastTestAtMs(), clock.nowMs());
    ASSERT_EQ(snacks->count(), 1);
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Scan received"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Scanner test succeeded: ABC123"));
    EXPECT_TRUE(snacks->last().at(4).toBool());  // the two-second confirmation card
    // Two submissions, two clears: the blank one empties the field too, so its stray whitespace
    // does not end up in front of the next code.
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_EQ(focus.count(), 2);
    EXPECT_TRUE(section.hasLastTest());
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerLastTestCode")), QStringLiteral("ABC123"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), versionBefore);
}

// The name is shown at once, stored after a pause, and trimmed only in the store. Trimming the
// field while someone types would eat the space in "Front " and turn the next word into
// "Frontdesk".
TEST_F(ScannerTest, TheNameIsStoredTrimmedWithoutTakingTheSpaceFromTheField)
{
    ScannerSectionState section;
    section.setOperations(&ops());
    QSignalSpy refills(&section, &ScannerSectionState::nameFieldRefilled);
    section.nameEdited(QStringLiteral("F"));
    section.nameEdited(QStringLiteral("Front "));
    // The summary follows every keystroke; nothing is stored before the pause.
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerName(), QStringLiteral("Front "));
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerName")), QString());
    // Advances the fixture's timers by exactly the save delay, which fires the pending save
    // without waiting in real time.
    timers.advance(ScannerSectionState::kNameSaveDelayMs);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerName")), QStringLiteral("Front"));
    EXPECT_EQ(section.nameFieldText(), QStringLiteral("Front "));
    // The section's own save must not look like a change from outside, although the stored "Front"
    // differs from the "Front " in the field.
    EXPECT_EQ(refills.count(), 0);
    section.nameEdited(QStringLiteral("Front desk"));
    timers.advance(ScannerSectionState::kNameSaveDelayMs);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerName")), QStringLiteral("Front desk"));
    // A change from elsewhere refills the field.
    ops().updateDesktopBarcodeScannerName(QStringLiteral("Back office"));
    EXPECT_EQ(section.nameFieldText(), QStringLiteral("Back office"));
    // One refill in the whole test, caused by the update that did not come from the field.
    EXPECT_EQ(refills.count(), 1);
}

// The inner block destroys the section before the delay has passed. No timer is advanced, so the
// name can reach the store only because closing the section saves what is pending.
TEST_F(ScannerTest, APendingNameIsStoredWhenTheSectionCloses)
{
    {
        ScannerSectionState section;
        section.setOperations(&ops());
        section.nameEdited(QStringLiteral("Till 2"));
    }
    EXPECT_EQ(store().getSettings().value(QStringLiteral("desktopBarcodeScannerName")), QStringLiteral("Till 2"));
}

// A prepared answer from the command runner, and whether the user must be told about it.
struct CommandCase : NamedCase
{
    CommandOutcome outcome;
    bool notice;
};
class BluetoothSettingsCommand : public ScannerTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(BluetoothSettingsCommand, RunsCmdWithItsFourArgumentsAndSaysWhenItFailed)
{
    // Set explicitly so the Windows road is taken on whatever system runs the test.
    ops().setOpensWindowsSettings(true);
    runner.setAnswer(GetParam().outcome);
    QCoro::waitFor(ops().openSystemSettings());
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls().front().program, QStringLiteral("cmd"));
    // The empty third argument is the window title. The start command of cmd can take a quoted
    // first argument as a title, so the placeholder keeps the settings address from being read as
    // one.
    EXPECT_EQ(runner.calls().front().arguments,
              (QStringList{QStringLiteral("/c"), QStringLiteral("start"), QString(), QStringLiteral("ms-settings:bluetooth")}));
    if (GetParam().notice) {
        ASSERT_EQ(snacks->count(), 1);
        EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Notice"));
        EXPECT_TRUE(snacks->last().at(2).toBool());
    } else {
        EXPECT_TRUE(snacks->isEmpty());
    }
}

// Exit code 0 alone is not success: NotStarted carries 0 as well, but its first field is false, so
// the notice must appear. ExitOne did start and is reported for its code.
INSTANTIATE_TEST_SUITE_P(Scanner, BluetoothSettingsCommand,
                         ::testing::Values(CommandCase{{"ExitZero"}, {true, 0, {}}, false},
                                           CommandCase{{"ExitOne"}, {true, 1, {}}, true},
                                           CommandCase{{"NotStarted"}, {false, 0, QStringLiteral("program not found")}, true}),
                         CaseName());

// Anywhere but Windows the button runs nothing (cmd may well exist there, and be something
// else) and asks to open the system's settings by hand.
TEST_F(ScannerTest, BluetoothSettingsRunNoCommandOffWindows)
{
    // Set explicitly, so the outcome does not depend on the system the test runs on.
    ops().setOpensWindowsSettings(false);
    QCoro::waitFor(ops().openSystemSettings());
    EXPECT_TRUE(runner.calls().empty());
    ASSERT_EQ(snacks->count(), 1);
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("Notice"));
    EXPECT_EQ(snacks->last().at(1).toString(), QStringLiteral("Could not open Bluetooth settings automatically. Open system "
                                                              "settings and pair the scanner as a keyboard."));
}

// A program that can't be found must come back as an ordinary outcome with started false, not as
// an exception or a wait that never ends.
TEST(ChildProcessCommandRunner, AProgramMissingFromThePathDoesNotStart)
{
    QtChildProcessRunner processes;
    // The second argument answers environment lookups. It points PATH at a folder that does not
    // exist, so the result does not depend on whether the machine has a program called cmd.
    ChildProcessCommandRunner runner(processes, [](const QString& name) {
        return name == u"PATH" ? QStringLiteral("/nonexistent-folder") : QString();
    });
    const CommandOutcome outcome = QCoro::waitFor(runner.run(QStringLiteral("cmd"), {QStringLiteral("/c")}));
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.succeeded());
}

// Runs real child processes with the default environment, so it needs sh on the PATH. The
// coroutine must finish only when the exit code is known.
TEST(ChildProcessCommandRunner, AwaitsTheExitCodeOfARealProgram)
{
    QtChildProcessRunner processes;
    ChildProcessCommandRunner runner(processes);
    const CommandOutcome ok = QCoro::waitFor(runner.run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    EXPECT_TRUE(ok.succeeded());
    const CommandOutcome one = QCoro::waitFor(runner.run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 1")}));
    // A non-zero exit still counts as started, which separates a program that ran and failed from
    // one that was not found.
    EXPECT_TRUE(one.started);
    EXPECT_EQ(one.exitCode, 1);
}

} // namespace
