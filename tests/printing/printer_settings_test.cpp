/*
 * Checks the printer settings from end to end: how stored texts are normalised on loading, how a
 * change reaches memory, store and user, and how printers are found and reached over Bluetooth and
 * print queues. Changes go through the operations object, which writes to a real store; the tests
 * compare the stored text, the loaded value and the messages shown. Clock and timers are advanced
 * by hand, so delays are tested without sleeping. The Bluetooth link and the picker are scripted,
 * whereas the tests of the queue choice use a private print scheduler.
 */
#include "printing_fixture.h"

#include "core/settings_values.h"
#include "platform/bluetooth_link.h"
#include "printing/printer_settings_operations.h"
#include "printing/printing_settings_state.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/silent_print_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The printer settings over a real store, a silent print service and a recording link.
class PrinterSettings : public PrintingFixture
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        // The tests compare messages word for word in English, so the language is fixed before the
        // operations object is made.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        useService(silent);
        settings = std::make_unique<PrinterSettingsOperations>(*controller, *operations, silent, link);
    }
    void TearDown() override
    {
        // The operations object was built on parts of the base fixture, so it goes before they are
        // torn down.
        settings.reset();
        PrintingFixture::TearDown();
    }
    // Dropping the table makes later writes fail in the real database code. The store cannot be
    // read afterwards either, so tests that use this compare the values held in memory.
    void breakSettingsTable() { AppDatabase::instance().database().exec(QStringLiteral("DROP TABLE settings")); }
    QStringList snackMessages() const
    {
        QStringList messages;
        for (const Snack& s : snacks)
            messages.append(s.message);
        return messages;
    }

    SilentPrintService silent;
    RecordingBluetoothLink link;
    std::unique_ptr<PrinterSettingsOperations> settings;
};

// --- stored texts to loaded values, and the text written back -------------------------------

struct StoredCase
{
    const char* name;
    const char* key;
    std::optional<QString> stored;  // none: no row
    std::function<QVariant(const WorkshopController&)> field;
    QVariant expected;
    // Kept apart from the loaded value because the two differ in form: a flag that loads as true
    // is stored as 1.
    QString writtenBack;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in a failure instead
// of raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredPrinterSetting : public PrinterSettings, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredPrinterSetting, LoadsNormalisedAndWritesTheNormalisedTextBack)
{
    const StoredCase& c = GetParam();
    // The raw text goes straight into the database, past the controller, so loading meets it just
    // as written. A case without a text leaves the row missing.
    if (c.stored)
        AppDatabase::instance().saveSetting(QLatin1String(c.key), *c.stored);
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(c.field(workshop()), c.expected);
    EXPECT_EQ(storedSettings().value(QLatin1String(c.key)).toStdString(), c.writtenBack.toStdString());
}

QVariant paperWidth(const WorkshopController& w) { return w.settings().printing().printerPaperWidthMm(); }
QVariant labelId(const WorkshopController& w) { return w.settings().printing().printerLabelSizeId(); }
QVariant preview(const WorkshopController& w) { return w.settings().printing().printPreviewBeforePrint(); }
QVariant secondaryOn(const WorkshopController& w) { return w.settings().printing().secondaryPrinterEnabled(); }
QVariant role(const WorkshopController& w) { return w.settings().printing().secondaryPrinterRole(); }

// Width 100 is 20 away from 80 and goes there; 69 is 11 away from both 58 and 80, and the smaller
// wins. 57x40 is recognised with its sides swapped and stored as 40x57, while 45x45 matches no
// preset and becomes auto_38. The two flags read text differently: yes turns the preview on, but
// true leaves the second printer off. A role that is not a form of receipts, such as both, becomes
// labels.
INSTANTIATE_TEST_SUITE_P(Printing, StoredPrinterSetting, ::testing::Values(
    StoredCase{"Width100IsTheNearest80", "printerPaperWidthMm", QStringLiteral("100"), paperWidth, 80, "80"},
    StoredCase{"Width69TieKeepsTheSmaller58", "printerPaperWidthMm", QStringLiteral("69"), paperWidth, 58, "58"},
    StoredCase{"WidthThatIsNoNumber", "printerPaperWidthMm", QStringLiteral("abc"), paperWidth, 58, "58"},
    StoredCase{"WidthMissing", "printerPaperWidthMm", std::nullopt, paperWidth, 58, "58"},
    StoredCase{"LabelUpperCaseX", "printerLabelSizeId", QStringLiteral("38X25"), labelId, QStringLiteral("38x25"), "38x25"},
    StoredCase{"LabelMultiplicationSign", "printerLabelSizeId", QStringLiteral("38×25"), labelId, QStringLiteral("38x25"), "38x25"},
    StoredCase{"LabelWidthFirstFindsThe40x57Preset", "printerLabelSizeId", QStringLiteral("57x40"), labelId,
               QStringLiteral("40x57"), "40x57"},
    StoredCase{"LabelUnknownSize", "printerLabelSizeId", QStringLiteral("45x45"), labelId, QStringLiteral("auto_38"), "auto_38"},
    StoredCase{"LabelBlank", "printerLabelSizeId", QStringLiteral(""), labelId, QStringLiteral("auto_38"), "auto_38"},
    StoredCase{"PreviewBlankReadsOn", "printPreviewBeforePrint", QStringLiteral(""), preview, true, "1"},
    StoredCase{"PreviewYesReadsOn", "printPreviewBeforePrint", QStringLiteral("yes"), preview, true, "1"},
    StoredCase{"SecondaryTrueReadsOff", "secondaryPrinterEnabled", QStringLiteral("true"), secondaryOn, false, "0"},
    StoredCase{"RoleSingularReceipt", "secondaryPrinterRole", QStringLiteral("receipt"), role, QStringLiteral("receipts"), "receipts"},
    StoredCase{"RoleUpperCase", "secondaryPrinterRole", QStringLiteral("RECEIPTS"), role, QStringLiteral("receipts"), "receipts"},
    StoredCase{"RoleAnythingElse", "secondaryPrinterRole", QStringLiteral("both"), role, QStringLiteral("labels"), "labels"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the document colour ---------------------------------------------------------------------

TEST_F(PrinterSettings, CustomColourIsStoredOpaqueAndSaysSoOnce)
{
    const qint64 before = workshop().settings().cloud().localDataVersionMs();
    // Moves the clock on so that a new version stamp is bound to be greater than the one read
    // before.
    clock.advance(1000);
    // The alpha byte 80 is replaced by ff: 0x80123456 is kept as 0xFF123456 and stored as the
    // eight hex digits ff123456.
    ASSERT_TRUE(settings->updateDocumentReceiptPrimaryColorValue(0x80123456));
    EXPECT_EQ(storedSettings().value(QStringLiteral("documentReceiptPrimaryColorValue")), QStringLiteral("ff123456"));
    EXPECT_EQ(workshop().settings().appearance().documentReceiptPrimaryColorValue(), 0xFF123456);
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), before);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.at(0).message, QStringLiteral("A4/A5 receipt color updated"));
    EXPECT_FALSE(snacks.at(0).isError);
    PrintingSettingsState state(workshop(), *settings);
    EXPECT_EQ(state.documentColourName(), QStringLiteral("Korvanta green"));
}

TEST_F(PrinterSettings, PickingTheStoredColourAgainNeitherBumpsNorSpeaks)
{
    ASSERT_TRUE(settings->updateDocumentReceiptPrimaryColorValue(0xFF2563EB));
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    snacks.clear();
    clock.advance(1000);
    // Spoils the stored text behind the controller's back. The value in memory still equals the
    // chosen colour, so only a fresh write can bring ff2563eb back; version and messages must stay
    // untouched all the same.
    AppDatabase::instance().saveSetting(QStringLiteral("documentReceiptPrimaryColorValue"), QStringLiteral("stale"));
    ASSERT_TRUE(settings->updateDocumentReceiptPrimaryColorValue(0xFF2563EB));
    EXPECT_EQ(storedSettings().value(QStringLiteral("documentReceiptPrimaryColorValue")), QStringLiteral("ff2563eb"))
        << "the key is written again";
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
    EXPECT_TRUE(snacks.isEmpty());
}

// --- a refused write --------------------------------------------------------------------------

TEST_F(PrinterSettings, RefusedWriteShowsTheErrorAndKeepsTheStoredChoice)
{
    // Switched on while writes still work, so that the refused switch to off can be told from the
    // default.
    ASSERT_TRUE(settings->updateSecondaryPrinterEnabled(true));
    breakSettingsTable();
    snacks.clear();
    EXPECT_FALSE(settings->updatePrinterPaperWidthMm(210));
    EXPECT_FALSE(settings->updateSecondaryPrinterRole(QStringLiteral("receipts")));
    EXPECT_FALSE(settings->updateSecondaryPrinterEnabled(false));
    EXPECT_EQ(workshop().settings().printing().printerPaperWidthMm(), 58);
    EXPECT_EQ(workshop().settings().printing().secondaryPrinterRole(), QStringLiteral("labels"));
    EXPECT_TRUE(workshop().settings().printing().secondaryPrinterEnabled());
    ASSERT_EQ(snacks.size(), 3);
    EXPECT_TRUE(snacks.at(0).isError);
}

// --- the receipt note -------------------------------------------------------------------------

TEST_F(PrinterSettings, NoteShowsAtOnceAndIsStoredWithLineFeeds450msAfterTheLastKey)
{
    PrintingSettingsState state(workshop(), *settings);
    state.setNoteText(QStringLiteral("Thanks"));
    state.setNoteText(QStringLiteral("Thanks\r\nsee you"));
    EXPECT_EQ(workshop().settings().printing().printReceiptNote(), QStringLiteral("Thanks\r\nsee you"));
    // One millisecond short of the delay nothing is stored. At 450 the text is written with CR LF
    // turned into LF, and the value in memory takes the same form.
    timers.advance(449);
    EXPECT_FALSE(storedSettings().contains(QStringLiteral("printReceiptNote")));
    timers.advance(1);
    EXPECT_EQ(storedSettings().value(QStringLiteral("printReceiptNote")), QStringLiteral("Thanks\nsee you"));
    EXPECT_EQ(workshop().settings().printing().printReceiptNote(), QStringLiteral("Thanks\nsee you"));
}

// Without pending typing, a note changed elsewhere appears in the field. Once text is typed and
// waits for its delay, a change from outside is accepted but does not reach the field, and the
// typed text is then stored over it.
TEST_F(PrinterSettings, NoteChangedElsewhereShowsButNeverOverwritesTyping)
{
    PrintingSettingsState state(workshop(), *settings);
    ASSERT_TRUE(settings->updatePrintReceiptNote(QStringLiteral("From the cloud")));
    EXPECT_EQ(state.noteText(), QStringLiteral("From the cloud"));

    state.setNoteText(QStringLiteral("Typing now"));
    ASSERT_TRUE(settings->updatePrintReceiptNote(QStringLiteral("Another pull")));
    EXPECT_EQ(state.noteText(), QStringLiteral("Typing now"));
    timers.advance(PrintingSettingsState::kNoteSaveDelayMs);
    EXPECT_EQ(storedSettings().value(QStringLiteral("printReceiptNote")), QStringLiteral("Typing now"));
}

// The note is shown before it is stored, so a failed write has to undo both the field and the
// value in memory. Kept is stored while the table still exists, which gives the test something to
// fall back to.
TEST_F(PrinterSettings, RefusedNoteWritePutsTheStoredNoteBack)
{
    ASSERT_TRUE(settings->updatePrintReceiptNote(QStringLiteral("Kept")));
    PrintingSettingsState state(workshop(), *settings);
    breakSettingsTable();
    state.setNoteText(QStringLiteral("Lost"));
    timers.advance(PrintingSettingsState::kNoteSaveDelayMs);
    EXPECT_EQ(workshop().settings().printing().printReceiptNote(), QStringLiteral("Kept"));
    EXPECT_EQ(state.noteText(), QStringLiteral("Kept"));
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_TRUE(snacks.last().isError);
}

// --- summaries --------------------------------------------------------------------------------

TEST_F(PrinterSettings, SummariesFollowTheRoleAndThePrinter)
{
    EXPECT_EQ(settings->printSettingsSummary(), QStringLiteral("USB: Not selected • Size: 58mm"));
    EXPECT_EQ(settings->secondaryPrinterSummary(), QStringLiteral("Disabled"));

    settings->updateSecondaryPrinterEnabled(true);
    settings->updateSecondaryPrinterLabelSize(QStringLiteral("40x57"));
    // With the role labels the summary shows the label size, and the preset 40x57 is displayed
    // with its sides swapped as 57×40mm.
    EXPECT_EQ(settings->secondaryPrinterSummary(), QStringLiteral("Labels • 57×40mm • No printer selected"));

    settings->updateSecondaryPrinterRole(QStringLiteral("receipts"));
    settings->updateSecondaryPrinterPaperWidthMm(210);
    // A name of spaces counts as missing, so the summary falls back to the identifier back_room;
    // the name of the main printer only loses its outer spaces. Width 210 is shown as A4.
    operations->selectSecondaryDesktopPrinter({QStringLiteral("back_room"), QStringLiteral("  "), {}, {}, false, true});
    operations->selectDesktopPrinter({QStringLiteral("front_desk"), QStringLiteral(" Front desk "), {}, {}, false, true});
    EXPECT_EQ(settings->secondaryPrinterSummary(), QStringLiteral("Receipts • A4 • back_room"));
    EXPECT_EQ(settings->printSettingsSummary(),
              QStringLiteral("USB: Front desk • Size: 58mm • Secondary: Receipts • A4 • back_room"));
    EXPECT_EQ(workshop().settings().printing().secondaryPrinterLabelSizeId(), QStringLiteral("40x57")) << "switching the role keeps both sizes";
}

// --- the Bluetooth link -----------------------------------------------------------------------

struct ConnectCase
{
    const char* name;
    bool permission;
    QString mainMac;
    // Whether the link reports a connection, and the address the settings remember, are separate:
    // after a restart the link may be connected while no address is known.
    bool linkConnected;
    QString knownMac;
    // Without a value the caller leaves the choice open, and outside a print job that means the
    // main printer.
    std::optional<bool> useSecondary;
    bool result;
    QStringList calls;
    QString message;
    QString knownAfter;
};
void PrintTo(const ConnectCase& c, std::ostream* os) { *os << c.name; }

class BluetoothConnect : public PrinterSettings, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(BluetoothConnect, ReachesTheMeantPrinterOnce)
{
    const ConnectCase& c = GetParam();
    link.permissionGranted = c.permission;
    link.connected = c.linkConnected;
    settings->setConnectedPrinterMac(c.knownMac);
    settings->selectPrinter(c.mainMac);
    settings->selectSecondaryPrinter(QStringLiteral("22:22:22:22:22:22"));
    snacks.clear();

    EXPECT_EQ(QCoro::waitFor(settings->connectSelectedPrinter(c.useSecondary)), c.result);
    EXPECT_EQ(link.calls, c.calls);
    EXPECT_EQ(snackMessages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(settings->connectedPrinterMac(), c.knownAfter);
}

const QString kMain = QStringLiteral("11:11:11:11:11:11");

// Permission is asked first in each row, and a refusal ends there. A link connected to the wanted
// address needs no further call. With a connection but no known address the printer at the other
// end is uncertain, so the link is dropped and made anew. An address of spaces gets past the
// permission but not to a connection.
INSTANTIATE_TEST_SUITE_P(Link, BluetoothConnect, ::testing::Values(
    ConnectCase{"NoPermissionAsksNothingMore", false, kMain, false, {}, std::nullopt, false, {QStringLiteral("permission")},
                QStringLiteral("Bluetooth permission is required. Enable it in system settings and retry"), {}},
    ConnectCase{"BlankAddress", true, QStringLiteral("   "), false, {}, false, false, {QStringLiteral("permission")},
                QStringLiteral("Select a printer first"), {}},
    ConnectCase{"AlreadyConnectedToIt", true, kMain, true, kMain, false, true, {QStringLiteral("permission")}, {}, kMain},
    ConnectCase{"ConnectedAfterARestartReconnectsOnce", true, kMain, true, {}, false, true,
                {QStringLiteral("permission"), QStringLiteral("disconnect"), QStringLiteral("connect ") + kMain}, {}, kMain},
    ConnectCase{"SecondaryArgumentTakesTheSecondAddress", true, kMain, false, {}, true, true,
                {QStringLiteral("permission"), QStringLiteral("connect 22:22:22:22:22:22")}, {},
                QStringLiteral("22:22:22:22:22:22")},
    ConnectCase{"OutsideAJobTheMainPrinter", true, kMain, false, {}, std::nullopt, true,
                {QStringLiteral("permission"), QStringLiteral("connect ") + kMain}, {}, kMain}),
    [](const auto& info) { return std::string(info.param.name); });

// The link starts out connected to another printer. The address must be cleared even though the
// new connection failed, or a later call could take the old one for current.
TEST_F(PrinterSettings, RefusedConnectionSaysSoAndForgetsTheOldPrinter)
{
    settings->selectPrinter(kMain);
    link.connected = true;
    settings->setConnectedPrinterMac(QStringLiteral("33:33:33:33:33:33"));
    link.connectSucceeds = false;
    EXPECT_FALSE(QCoro::waitFor(settings->connectSelectedPrinter(false)));
    EXPECT_EQ(snackMessages(), QStringList{QStringLiteral("Unable to connect to the selected printer")});
    EXPECT_TRUE(settings->connectedPrinterMac().isEmpty());

    link.connectError = QStringLiteral("adapter gone");
    EXPECT_FALSE(QCoro::waitFor(settings->connectSelectedPrinter(false)));
    EXPECT_EQ(snackMessages().last(), QStringLiteral("Failed to connect printer: adapter gone"));
}

TEST_F(PrinterSettings, LabelJobGoesOutInChunksAndStopsAtTheFirstFailure)
{
    // 1300 bytes at 512 each make chunks of 512, 512 and 276.
    link.chunkBytes = 512;
    QByteArray job(1300, '\0');
    // The pattern repeats every 251 bytes, which does not divide 512, so the chunks start with
    // different values, 0, 10 and 20, and a swapped or repeated chunk would spoil the joined
    // result.
    for (int i = 0; i < job.size(); ++i)
        job[i] = char(i % 251);
    EXPECT_TRUE(QCoro::waitFor(settings->writeBluetoothBytesReliable(job)));
    ASSERT_EQ(link.chunks.size(), 3);
    EXPECT_EQ(link.chunks.at(0).size(), 512);
    EXPECT_EQ(link.chunks.join(), job);

    link.chunks.clear();
    // The second chunk is recorded and then fails, so a count of 2 shows that the third was not
    // sent.
    link.failingChunk = 2;
    EXPECT_FALSE(QCoro::waitFor(settings->writeBluetoothBytesReliable(job)));
    EXPECT_EQ(link.chunks.size(), 2) << "nothing is sent after the chunk that failed";

    link.chunks.clear();
    // An empty job counts as a failure, not as a success with nothing to do.
    EXPECT_FALSE(QCoro::waitFor(settings->writeBluetoothBytesReliable({})));
    EXPECT_TRUE(link.chunks.isEmpty());
}

TEST_F(PrinterSettings, BluetoothScanKeepsTheListWhenRefusedAndSaysWhenNothingIsPaired)
{
    link.paired = {{QStringLiteral(""), QStringLiteral("AA:BB:CC:DD:EE:FF")}, {QStringLiteral("XP-58"), kMain}};
    QCoro::waitFor(settings->discovery()->runPrinterScan());
    ASSERT_EQ(operations->bluetoothPrinterRows().size(), 2);
    settings->selectPrinter(kMain);
    PrintingSettingsState state(workshop(), *settings);
    const QVariantList rows = state.bluetoothPrinterRows();
    EXPECT_EQ(rows.at(0).toMap().value(QStringLiteral("title")), QStringLiteral("Unnamed printer"));
    EXPECT_TRUE(rows.at(1).toMap().value(QStringLiteral("selected")).toBool());

    // A scan that cannot run keeps the two rows already found. A scan that runs and finds nothing,
    // further down, empties the list, yet even then the chosen printer stays stored.
    link.available = false;
    QCoro::waitFor(settings->discovery()->runPrinterScan());
    EXPECT_EQ(operations->bluetoothPrinterRows().size(), 2);
    EXPECT_EQ(snackMessages().last(), QStringLiteral("Bluetooth is currently disabled"));

    link.available = true;
    link.paired.clear();
    QCoro::waitFor(settings->discovery()->runPrinterScan());
    EXPECT_TRUE(operations->bluetoothPrinterRows().isEmpty());
    EXPECT_EQ(snackMessages().last(), QStringLiteral("No paired printers found"));
    EXPECT_EQ(workshop().settings().printing().selectedPrinterMac(), kMain);

    link.pairedError = QStringLiteral("busy");
    QCoro::waitFor(settings->discovery()->runPrinterScan());
    EXPECT_EQ(snackMessages().last(), QStringLiteral("Unable to scan printers: busy"));
    // The busy flag must be cleared after an error too, not just after a scan that worked.
    EXPECT_FALSE(operations->isScanningPrinters());
}

// --- the USB scan against real queues ---------------------------------------------------------

struct Queue
{
    QString name;
    QString description;
};

struct AutoChoiceCase
{
    const char* name;
    QList<Queue> queues;
    QString defaultQueue;
    QString storedUrl;
    QString storedName;
    // Applied after the queues exist and before the scan, to play a change made outside the
    // program.
    std::function<void(PrivateCupsScheduler&)> change;
    std::optional<std::pair<QString, QString>> written;  // none: nothing written
};
void PrintTo(const AutoChoiceCase& c, std::ostream* os) { *os << c.name; }

class UsbAutoChoice : public PrinterSettings, public ::testing::WithParamInterface<AutoChoiceCase>
{
protected:
    void SetUp() override
    {
        PrinterSettings::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        dialogs = std::make_shared<ScriptedPrintDialogs>();
        service = std::make_unique<CupsPrintService>(dialogs);
        // The operations object made by the base set-up is bound to the silent service, so it is
        // dropped and built again on the queue-backed one.
        settings.reset();
        useService(*service);
        settings = std::make_unique<PrinterSettingsOperations>(*controller, *operations, *service, link);
        // Catches each choice the scan makes, so a test can tell a rewritten choice from one that
        // was left alone. The scan must not touch the second printer.
        operations->setPrinterChoiceWriter([this](bool secondary, const QString& id, const QString& name) {
            EXPECT_FALSE(secondary);
            writes.append({id, name});
        });
    }
    void TearDown() override
    {
        // The scheduler is shared between tests, so a queue left behind could turn up in the next
        // case. The pointer is null when no scheduler was available.
        if (cups)
            for (const Queue& q : GetParam().queues)
                cups->removeQueue(q.name);
        PrinterSettings::TearDown();
    }

    PrivateCupsScheduler* cups = nullptr;
    std::shared_ptr<ScriptedPrintDialogs> dialogs;
    // Destroyed before the base members, among them the settings object that uses it; the base
    // tear-down has to reset that object first.
    std::unique_ptr<CupsPrintService> service;
    QList<std::pair<QString, QString>> writes;
};

TEST_P(UsbAutoChoice, ChoosesOnlyWhenTheStoredPrinterIsGoneOrRenamed)
{
    const AutoChoiceCase& c = GetParam();
    for (const Queue& q : c.queues) {
        ASSERT_TRUE(cups->addQueue(q.name, q.description));
    }
    if (!c.defaultQueue.isEmpty()) {
        ASSERT_TRUE(cups->setDefault(c.defaultQueue));
    }
    if (c.change)
        c.change(*cups);
    workshop().saveSetting(Setting::selectedDesktopPrinterUrl, c.storedUrl);
    workshop().saveSetting(Setting::selectedDesktopPrinterName, c.storedName);

    QCoro::waitFor(settings->discovery()->runDesktopPrinterScan());
    EXPECT_FALSE(operations->isScanningDesktopPrinters());
    if (c.written)
        EXPECT_EQ(writes, (QList<std::pair<QString, QString>>{*c.written}));
    else
        EXPECT_TRUE(writes.isEmpty());
}

const QList<Queue> kThree = {{QStringLiteral("kv_a"), QStringLiteral("Alpha")},
                             {QStringLiteral("kv_b"), QStringLiteral("Bravo")},
                             {QStringLiteral("kv_c"), QStringLiteral("Charlie")}};

// A stored printer is looked up by identifier and by name. kv_c with its old description is
// written again with the new one; old_queue is found only through the name Bravo, and nothing is
// written. gone matches neither, so the default kv_c replaces it. With nothing stored the default
// is taken, or the first queue if there is none. A stored printer that matches fully wins over the
// default.
INSTANTIATE_TEST_SUITE_P(Queues, UsbAutoChoice, ::testing::Values(
    AutoChoiceCase{"NothingStoredTakesTheDefault", kThree, QStringLiteral("kv_b"), {}, {}, {},
                   std::pair{QStringLiteral("kv_b"), QStringLiteral("Bravo")}},
    AutoChoiceCase{"NoDefaultTakesTheFirst", kThree, {}, {}, {}, {},
                   std::pair{QStringLiteral("kv_a"), QStringLiteral("Alpha")}},
    AutoChoiceCase{"SameIdentifierAndNameWritesNothing", kThree, QStringLiteral("kv_b"), QStringLiteral("kv_c"),
                   QStringLiteral("Charlie"), {}, std::nullopt},
    AutoChoiceCase{"NewDescriptionIsWrittenAgain", kThree, {}, QStringLiteral("kv_c"), QStringLiteral("Charlie"),
                   [](PrivateCupsScheduler& s) { s.setDescription(QStringLiteral("kv_c"), QStringLiteral("Charlie 2")); },
                   std::pair{QStringLiteral("kv_c"), QStringLiteral("Charlie 2")}},
    AutoChoiceCase{"FoundOnlyByNameKeepsTheStoredIdentifier", kThree, QStringLiteral("kv_a"), QStringLiteral("old_queue"),
                   QStringLiteral("Bravo"), {}, std::nullopt},
    AutoChoiceCase{"AbsentPrinterIsReplacedByTheDefault", kThree, QStringLiteral("kv_c"), QStringLiteral("gone"),
                   QStringLiteral("Gone"), {}, std::pair{QStringLiteral("kv_c"), QStringLiteral("Charlie")}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Pick from system": the picker offers the service's queues under the title of what is being
// chosen, and the printer picked there becomes the stored choice.
TEST_F(PrinterSettings, PickFromSystemOffersTheQueuesUnderItsTitleAndStoresTheChoice)
{
    QString error;
    PrivateCupsScheduler* cups = PrivateCupsScheduler::shared(&error);
    if (!cups)
        KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
    ASSERT_TRUE(cups->addQueue(QStringLiteral("kv_pick"), QStringLiteral("Counter printer")));
    auto dialogs = std::make_shared<ScriptedPrintDialogs>();
    CupsPrintService service(dialogs);
    settings.reset();
    useService(service);
    settings = std::make_unique<PrinterSettingsOperations>(*controller, *operations, service, link);
    QList<std::pair<QString, QString>> writes;
    operations->setPrinterChoiceWriter([&writes](bool, const QString& id, const QString& name) { writes.append({id, name}); });
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));

    dialogs->picked = std::nullopt;
    settings->discovery()->pickDesktopPrinter();
    QCoreApplication::processEvents();
    EXPECT_TRUE(writes.isEmpty()) << "a dismissed picker stores nothing";

    const auto offered = std::find_if(dialogs->offeredPrinters.cbegin(), dialogs->offeredPrinters.cend(),
                                      [](const PrinterDescription& p) { return p.id == QStringLiteral("kv_pick"); });
    ASSERT_NE(offered, dialogs->offeredPrinters.cend());
    const PrinterDescription counter = *offered;
    dialogs->picked = counter;
    settings->discovery()->pickDesktopPrinter();
    QCoreApplication::processEvents();
    settings->discovery()->pickSecondaryDesktopPrinter();
    QCoreApplication::processEvents();
    // Removed before the checks below, so that an assertion that stops the test there leaves no
    // queue in the shared scheduler.
    cups->removeQueue(QStringLiteral("kv_pick"));

    EXPECT_EQ(dialogs->pickerTitles, (QStringList{QStringLiteral("Pick USB printer"), QStringLiteral("Pick USB printer"),
                                                  QStringLiteral("Pick secondary printer")}));
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.front(), (std::pair{QStringLiteral("kv_pick"), QStringLiteral("Counter printer")}));
}

// Unlike a refused Bluetooth scan, this one clears the rows, here an old entry put in to prove it.
// The stored identifier stays, so the choice is still there once the printer can be listed again.
TEST_F(PrinterSettings, UsbScanThatCannotListLeavesTheStoredChoice)
{
    workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("front_desk"));
    operations->setDesktopPrinterRows({QVariantMap{{QStringLiteral("url"), QStringLiteral("old")}}});
    QCoro::waitFor(settings->discovery()->runDesktopPrinterScan());
    EXPECT_TRUE(operations->desktopPrinterRows().isEmpty());
    EXPECT_EQ(workshop().settings().printing().selectedDesktopPrinterUrl(), QStringLiteral("front_desk"));
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_TRUE(snacks.last().message.startsWith(QStringLiteral("No USB printers found in scan.")));
}

} // namespace
