/*
 * Drives the technicians, categories and barcode scanner settings UI through a real QML window
 * with keys and clicks, then checks the outcome in the workshop's store, settings and snack
 * messages as well as on screen. The first fixture creates the operations objects, registers two
 * of them for QML and loads a host page; a request on the operations then opens a page or dialog
 * in that host. The second fixture builds on it for the technicians pane, whose tests load the
 * pane body themselves once their data is in place. Events and layout are let settle between a
 * request and the lookup of what it shows. The tests run once per look, so expected texts and
 * money go through the workshop's own translation and formatting.
 */
#include "data/app_database.h"
#include "data/spare_part_store.h"
#include "platform/command_runner.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/technician_operations.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/operations_fixture.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/records.h"
#include "technicians/technician_directory.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace {

// A page stack with the shell's host of these pages, as the shell has it.
QByteArray host()
{
    return openerHost("Korvanta.Settings.Directories", "SettingsDirectoriesHost");
}

// The operations objects are set as QML instances before the host loads and are withdrawn only
// after the loader is gone, so QML does not meet a missing or dead instance. Keep that order when
// adding another operations object.
class DirectoryPages : public OperationsFixture<TechnicianOperations>, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls fixes its style when the first QML importing it loads, so this comes
        // before any loading.
        useBasicStyle();
        OperationsFixture::SetUp();
        // The lambda asks for the regional settings on each call instead of keeping a pointer to
        // them, so a number is normalized by the rules in force at that time.
        installTechnicianDirectoryCodec(workshop().settingCodecs(), [this](const QString& p) { return workshop().regional()->normalizePhoneNumber(p); });
        categories = std::make_unique<CategoryOperations>(workshop());
        CategoryOperations::setQmlInstance(categories.get());
        scanner = std::make_unique<ScannerSettingsOperations>(workshop());
        // The runner is a member declared before the scanner, so it is still alive for as long as
        // the scanner can hold this pointer.
        scanner->setCommandRunner(&runner);
        // The section as the Windows build has it: its button runs the settings command.
        scanner->setOpensWindowsSettings(true);
        ScannerSettingsOperations::setQmlInstance(scanner.get());
        showInLook(workshop(), GetParam());
        // Messages raised during setup are dropped here, because the scanner test compares exact
        // message counts that start from zero.
        snacks->clear();
        // Loaded last, since the host may use the QML instances and the look as soon as it is
        // created.
        root = loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    void TearDown() override
    {
        // The QML objects go first, while the operations they are bound to still exist. For both
        // operations below, the registered pointer is cleared before its object is destroyed.
        loader.reset();
        ScannerSettingsOperations::setQmlInstance(nullptr);
        scanner.reset();
        CategoryOperations::setQmlInstance(nullptr);
        categories.reset();
        OperationsFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    // Several items may share an object name, such as the first field of different dialogs, so
    // this takes the first one actually showing. Visibility in Qt Quick includes the ancestors, so
    // a field inside a hidden dialog is skipped. The result is null when none shows.
    QQuickItem* visible(const char* name)
    {
        for (QQuickItem* item : loader->findAll(QLatin1String(name)))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    void key(int k) { loader->pressKey(k); }
    void type(const QString& text) { loader->typeKeys(text); }
    // A null item records a fatal failure, but the assertion returns from this helper only and the
    // calling test carries on.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        loader->clickCentre(*item);
    }
    // The base page alone counts as 1, and one management page on top of it makes 2.
    int depth() { return find("stack")->property("depth").toInt(); }
    // Reads the saved directory rather than the page. Comparing the whole list also proves that no
    // extra entry was left behind.
    QStringList directoryNames()
    {
        QStringList names;
        for (const TechnicianProfile& p : ops().directory())
            names.append(p.name);
        return names;
    }

    RecordingCommandRunner runner;
    std::unique_ptr<CategoryOperations> categories;
    std::unique_ptr<ScannerSettingsOperations> scanner;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    // Null when the host failed to load; tests that open pages in the host assert it first.
    QObject* root = nullptr;
};

TEST_P(DirectoryPages, TechniciansPageAddsEditsAndDeletesByKeyboard)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    ops().requestManagementPage();
    // The request reaches the host through the operations object, so the page is looked up only
    // after the loader has settled.
    loader->settle();
    ASSERT_EQ(depth(), 2);
    ASSERT_TRUE(find("techniciansManagementPage"));
    EXPECT_TRUE(find("techniciansHeaderCard")->isVisible());
    EXPECT_TRUE(find("overviewGrid")->isVisible());
    EXPECT_TRUE(find("techniciansEmpty")->isVisible());

    // The add action has the focus: Enter opens the dialog, the name field takes the text.
    EXPECT_TRUE(find("addTechnicianButton")->hasActiveFocus());
    key(Qt::Key_Return);
    ASSERT_TRUE(visible("firstField"));
    EXPECT_TRUE(visible("firstField")->hasActiveFocus());
    type(QStringLiteral("Karwan"));
    key(Qt::Key_Return);  // on to the phone
    type(QStringLiteral("0750"));
    key(Qt::Key_Return);  // confirms
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan")});
    EXPECT_FALSE(find("techniciansEmpty")->isVisible());

    click(visible("editButton"));
    QQuickItem* name = visible("firstField");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Karwan"));
    // End puts the cursor behind the loaded name, so the typed text is appended and gives \"Karwan
    // A\" instead of landing elsewhere in the field.
    QTest::keyClick(loader->window(), Qt::Key_End);
    type(QStringLiteral(" A"));
    click(visible("confirmButton"));
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});

    // Escape closes the confirmation with no result; the red button deletes.
    click(visible("deleteButton"));
    ASSERT_TRUE(visible("confirmDeleteButton"));
    key(Qt::Key_Escape);
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});
    // A depth still at 2 shows that the dialog consumed Escape. With no dialog open, the Escape at
    // the end of the test pops the page and brings the depth to 1.
    EXPECT_EQ(depth(), 2);
    click(visible("deleteButton"));
    click(visible("confirmDeleteButton"));
    EXPECT_TRUE(directoryNames().isEmpty());
    EXPECT_TRUE(find("techniciansEmpty")->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);
}

TEST_P(DirectoryPages, ThePaneActionsOpenTheirDialogs)
{
    ASSERT_TRUE(root);
    // The directory is empty at this point, so confirming an edit of an unknown name has to save
    // it as a new entry.
    ops().requestEdit(QStringLiteral("Dana"), QStringLiteral("0770"));
    loader->settle();
    ASSERT_TRUE(visible("secondField"));
    EXPECT_EQ(visible("secondField")->property("placeholderText").toString(),
              workshop().tr(QStringLiteral("رقم الفني (اختياري)"), QStringLiteral("Technician phone (optional)")));
    click(visible("confirmButton"));
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Dana")});
    ops().requestDelete(QStringLiteral("Dana"));
    loader->settle();
    click(visible("confirmDeleteButton"));
    EXPECT_TRUE(directoryNames().isEmpty());
}

TEST_P(DirectoryPages, CategoriesPageShowsLinkedItemsAndRenames)
{
    ASSERT_TRUE(root);
    InventoryItemModel item = records::part(QStringLiteral("LCD"), 1);
    item.category = QStringLiteral("Screens");
    SparePartStore::insertInventoryItem(store(), item);
    // The item was inserted straight into the store, so the workshop has to reload before the page
    // can count it.
    workshop().loadData();
    categories->requestInventoryCategoriesPage();
    loader->settle();
    ASSERT_TRUE(find("inventoryCategoriesPage"));
    // The title is in the workshop's language from the first frame, not English until a
    // language change.
    EXPECT_EQ(visible("pageTitle")->property("text").toString(),
              workshop().tr(QStringLiteral("تصنيفات قطع الغيار"), QStringLiteral("Spare categories")));
    QQuickItem* usage = visible("categoryUsage");
    ASSERT_TRUE(usage);
    // Only the ending is compared, because the label before the count depends on the language. One
    // item carries the category, hence 1.
    EXPECT_TRUE(usage->property("text").toString().endsWith(QStringLiteral(": 1")));
    click(visible("editCategoryButton"));
    QQuickItem* field = visible("firstField");
    ASSERT_TRUE(field);
    // Setting the property replaces the whole old name at once, where typing would depend on the
    // cursor and selection.
    field->setProperty("text", QStringLiteral("Displays"));
    click(visible("confirmButton"));
    // Renaming has to reach the items that carry the category, not just the list of categories, so
    // the item is read back from the store.
    EXPECT_EQ(store().reads().getInventoryItems().front().category, QStringLiteral("Displays"));
    EXPECT_EQ(visible("categoryName")->property("text").toString(), QStringLiteral("Displays"));
    click(visible("deleteCategoryButton"));
    click(visible("confirmDeleteButton"));
    // Deleting a category clears it on the item and keeps the item itself.
    EXPECT_TRUE(store().reads().getInventoryItems().front().category.isEmpty());
    EXPECT_TRUE(visible("categoriesEmpty"));
}

// Each add says what it did: added, already there, or the saved name rewritten in the letter
// case typed; the categories the same, from their page's add button.
TEST_P(DirectoryPages, AddingSaysWhetherItAddedFoundOrRewroteTheName)
{
    ASSERT_TRUE(root);
    // Each recorded message is a list of signal arguments, with the text at index 1.
    const auto lastMessage = [this] { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); };
    const auto quoted = [](const char* name) { return QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"'); };
    ops().requestManagementPage();
    loader->settle();
    // The three rounds meet three cases: a new name, the same name in other letter case, and an
    // exact repeat of what is now saved.
    for (const char* typed : {"Ahmed Karim", "ahmed karim", "ahmed karim"}) {
        click(find("addTechnicianButton"));
        ASSERT_TRUE(visible("firstField"));
        type(QString::fromLatin1(typed));
        click(visible("confirmButton"));
    }
    // Guards the indexing below, which counts back from the newest message so that earlier ones do
    // not matter.
    ASSERT_GE(snacks->size(), 3);
    EXPECT_EQ(snacks->at(snacks->size() - 3).at(1).toString(),
              workshop().tr(QStringLiteral("تمت إضافة الفني بنجاح"), QStringLiteral("Technician added successfully")));
    EXPECT_EQ(snacks->at(snacks->size() - 2).at(1).toString(),
              workshop().tr(QStringLiteral("الفني %1 موجود مسبقًا، وأصبح اسمه يُكتب %2"),
                            QStringLiteral("Technician %1 already exists; the name now reads %2"))
                  .arg(quoted("Ahmed Karim"), quoted("ahmed karim")));
    EXPECT_EQ(lastMessage(), workshop().tr(QStringLiteral("الفني موجود مسبقًا"), QStringLiteral("Technician already exists")));
    // Three adds leave one entry, spelled as in the second round.
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("ahmed karim")});
    key(Qt::Key_Escape);

    categories->requestInventoryCategoriesPage();
    loader->settle();
    ASSERT_TRUE(find("inventoryCategoriesPage"));
    click(visible("addCategoryButton"));
    ASSERT_TRUE(visible("firstField"));
    type(QStringLiteral("Screens"));
    click(visible("confirmButton"));
    EXPECT_EQ(lastMessage(), workshop().tr(QStringLiteral("تمت إضافة التصنيف بنجاح"), QStringLiteral("Category added successfully")));
    EXPECT_EQ(visible("categoryName")->property("text").toString(), QStringLiteral("Screens"));
    loader->expectNoWarnings();
}

TEST_P(DirectoryPages, ScannerSectionRecordsAScanEndedByEnterOnce)
{
    QObject* section = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Settings/Directories/BarcodeScannerSettingsSection.qml")),
                                    {}, 700, 900);
    ASSERT_TRUE(section) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    loader->settle();
    EXPECT_FALSE(visible("lastTestBox"));
    click(visible("focusTestFieldButton"));
    QQuickItem* field = visible("scannerTestField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    // The wedge types the code, a tab and Enter.
    type(QStringLiteral("ABC123"));
    // A plain Tab would move the focus on, and the Enter that follows would then miss the field
    // and the scan would be lost.
    key(Qt::Key_Tab);
    EXPECT_TRUE(field->hasActiveFocus()) << "the tab keeps the focus for the Enter";
    key(Qt::Key_Return);
    // The stored code is the typed text alone, without the tab. The field is then emptied and
    // keeps the focus, ready for the next scan.
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerLastTestCode(), QStringLiteral("ABC123"));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(visible("lastTestBox"));
    EXPECT_EQ(snacks->count(), 1);
    key(Qt::Key_Return);
    EXPECT_EQ(snacks->count(), 1) << "an empty Enter records nothing";

    // The answer has to be in place before the click, because the button runs its command through
    // this runner.
    runner.setAnswer({true, 1, {}});
    click(visible("openBluetoothSettingsButton"));
    ASSERT_EQ(runner.calls().size(), 1u);
    ASSERT_EQ(snacks->count(), 2);
    EXPECT_TRUE(snacks->last().at(2).toBool());

    click(visible("bluetoothModeSegment"));
    EXPECT_EQ(workshop().settings().scanner().desktopBarcodeScannerMode(), QStringLiteral("bluetooth_hid"));
}

// The shell's technicians pane body, mirrored as the shell has it.
QByteArray paneBody()
{
    return mirroredHost("import Korvanta.Settings.Directories", R"(
    DesktopTechniciansPaneBody { x: 20; y: 20; width: parent.width - 40 }
)");
}

// Inherits the whole setup, so the host from the base is already loaded when a test loads the pane
// body. As a suite of its own it runs only the tests declared for it, not those of the base.
class TechniciansPaneBody : public DirectoryPages
{
protected:
    QStringList tileValues()
    {
        QStringList values;
        for (QQuickItem* item : loader->findAll(QStringLiteral("summaryTileValue")))
            values.append(item->property("text").toString());
        return values;
    }
    // Finds a row by the name it shows, or null. Look a row up again after the list changes, since
    // its delegate may have been rebuilt.
    QQuickItem* rowOf(const QString& name)
    {
        for (QQuickItem* row : loader->findAll(QStringLiteral("technicianRow"))) {
            const auto* label = row->findChild<QQuickItem*>(QStringLiteral("rowTechnicianName"));
            if (label && label->property("text").toString() == name)
                return row;
        }
        return nullptr;
    }
    // Passes a null row through as null, so a failed row lookup does not crash here.
    static QQuickItem* button(QQuickItem* row, const char* name)
    {
        return row ? row->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }
    QColor tone(QQuickItem* item) { return item->property("tint").value<QColor>(); }
};

TEST_P(TechniciansPaneBody, ShowsZeroTilesAndTheEmptyTextWithoutTechnicians)
{
    QObject* body = loader->loadText(paneBody(), {}, 1200, 800);
    ASSERT_TRUE(body) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    loader->settle();
    EXPECT_EQ(tileValues(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), workshop().regional()->formatMoney(0)}));
    QQuickItem* empty = visible("techniciansPaneEmpty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("message").toString(),
              workshop().tr(QStringLiteral("لا يوجد فنيون محفوظون بعد"), QStringLiteral("No saved technicians yet")));
    EXPECT_TRUE(loader->findAll(QStringLiteral("technicianRow")).isEmpty());
    loader->expectNoWarnings();
}

TEST_P(TechniciansPaneBody, RowsListTechniciansAndEditAndDeleteByKeyboard)
{
    ASSERT_TRUE(ops().addTechnicianProfile(QStringLiteral("Karwan"), QString()));
    // Rebin is known from his tickets only: one delivered at a loss, one being repaired.
    for (const qint64 status : {qint64(DeviceStatus::Delivered), qint64(DeviceStatus::Repairing)}) {
        // Adding the status to the base number gives the two tickets different numbers.
        DeviceModel d = records::ticket(QString::number(48213000 + status));
        d.technicianName = QStringLiteral("Rebin");
        // The outer spaces are there on purpose: the row must show \"0750 111\", trimmed at the
        // ends with the inner space kept.
        d.technicianPhone = QStringLiteral(" 0750 111 ");
        d.status = status;
        // Paid 25 against a part cost of 50 makes a loss of 25 per ticket.
        d.paid = 25;
        d.partCost = 50.0;
        store().tickets().insertDevice(d);
    }
    workshop().loadData();
    QObject* body = loader->loadText(paneBody(), {}, 1200, 800);
    ASSERT_TRUE(body) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    loader->settle();

    // Two technicians, one saved and one known from tickets, and two tickets received. The profit
    // is 25 - 50 = -25 rather than -50, so only the delivered ticket counts towards it.
    EXPECT_EQ(tileValues(), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), workshop().regional()->formatMoney(-25)}));
    ASSERT_EQ(loader->findAll(QStringLiteral("technicianRow")).size(), 2);
    QQuickItem* rebin = rowOf(QStringLiteral("Rebin"));
    QQuickItem* karwan = rowOf(QStringLiteral("Karwan"));
    ASSERT_TRUE(rebin && karwan);
    EXPECT_EQ(rebin->findChild<QQuickItem*>(QStringLiteral("rowTechnicianPhone"))->property("text").toString(), QStringLiteral("0750 111"));
    EXPECT_EQ(karwan->findChild<QQuickItem*>(QStringLiteral("rowTechnicianPhone"))->property("text").toString(),
              workshop().tr(QStringLiteral("بدون رقم هاتف"), QStringLiteral("No phone number")));
    const QString received = workshop().tr(QStringLiteral("استلم"), QStringLiteral("Received"));
    EXPECT_EQ(rebin->findChild<QQuickItem*>(QStringLiteral("rowReceivedChip"))->property("text").toString(), received + QStringLiteral(": 2"));
    // The mask drops the alpha byte, leaving red, green and blue to compare. A loss is tinted red,
    // while a profit of zero, as for the technician without tickets, is tinted green.
    EXPECT_EQ(tone(rebin->findChild<QQuickItem*>(QStringLiteral("rowProfitChip"))).rgb() & 0xFFFFFF, 0xEF4444u);
    EXPECT_EQ(tone(karwan->findChild<QQuickItem*>(QStringLiteral("rowProfitChip"))).rgb() & 0xFFFFFF, 0x16A34Au);

    // Tab from Details reaches Edit; Enter opens the pane's dialog with the name focused.
    button(karwan, "rowDetailsButton")->forceActiveFocus();
    key(Qt::Key_Tab);
    ASSERT_TRUE(button(karwan, "rowEditButton")->hasActiveFocus());
    key(Qt::Key_Return);
    QQuickItem* name = visible("firstField");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus());
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Karwan"));
    EXPECT_EQ(visible("secondField")->property("placeholderText").toString(),
              workshop().tr(QStringLiteral("رقم الفني (اختياري)"), QStringLiteral("Technician phone (optional)")));
    QTest::keyClick(loader->window(), Qt::Key_End);
    type(QStringLiteral(" A"));
    key(Qt::Key_Return);  // on to the phone
    type(QStringLiteral("0750"));
    key(Qt::Key_Return);  // saves
    loader->settle();
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});
    // The row is fetched anew under the changed name, as the earlier pointer may belong to a row
    // that no longer exists.
    karwan = rowOf(QStringLiteral("Karwan A"));
    ASSERT_TRUE(karwan);
    EXPECT_TRUE(button(karwan, "rowEditButton")->hasActiveFocus()) << "the focus is back on the row";

    // Rebin's row: Delete, then Tab from Cancel to the red Delete, Enter.
    button(rowOf(QStringLiteral("Rebin")), "rowDeleteButton")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(visible("cancelDeleteButton"));
    // The focus starts on Cancel, so pressing Enter twice in a row cannot delete anybody.
    EXPECT_TRUE(visible("cancelDeleteButton")->hasActiveFocus());
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    loader->settle();
    ASSERT_EQ(loader->findAll(QStringLiteral("technicianRow")).size(), 1);
    EXPECT_FALSE(rowOf(QStringLiteral("Rebin")));
    // Deleting a technician clears the name on the tickets. Otherwise the name would come back
    // into the pane from them.
    for (const DeviceModel& d : workshop().lists().tickets().devices())
        EXPECT_TRUE(d.technicianName.isEmpty());
    // The tickets without a technician no longer count in the tiles, so only the remaining
    // technician is left, with zero work and zero profit.
    EXPECT_EQ(tileValues(), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), workshop().regional()->formatMoney(0)}));
    EXPECT_TRUE(button(rowOf(QStringLiteral("Karwan A")), "rowDeleteButton")->hasActiveFocus()) << "the nearest row left";

    // The last one: Escape keeps him, the confirmed Delete empties the pane.
    button(rowOf(QStringLiteral("Karwan A")), "rowDeleteButton")->forceActiveFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});
    button(rowOf(QStringLiteral("Karwan A")), "rowDeleteButton")->forceActiveFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    loader->settle();
    EXPECT_TRUE(directoryNames().isEmpty());
    EXPECT_TRUE(visible("techniciansPaneEmpty"));
    // Also catches binding errors raised while rows were being rebuilt or removed, which the value
    // checks above would not notice.
    loader->expectNoWarnings();
}

// Parameterized tests run only where their suite is instantiated, so the derived fixture needs its
// own line beside the base. Entries added to the list of looks are picked up by both.
INSTANTIATE_TEST_SUITE_P(Looks, DirectoryPages, ::testing::ValuesIn(kLooks), LookName());
INSTANTIATE_TEST_SUITE_P(Looks, TechniciansPaneBody, ::testing::ValuesIn(kLooks), LookName());

} // namespace
