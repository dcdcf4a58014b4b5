#include "data/app_database.h"
#include "data/spare_part_store.h"
#include "platform/command_runner.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/scanner_settings_operations.h"
#include "settings/directories/technician_operations.h"
#include "support/looks.h"
#include "support/operations_fixture.h"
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
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Settings.Directories
Item {
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    AppStackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        initialItem: Item { objectName: "home" }
        Component.onCompleted: Navigator.stack = stack
    }
    SettingsDirectoriesHost {}
}
)");
}

class DirectoryPages : public OperationsFixture<TechnicianOperations>, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        if (QQuickStyle::name() != QStringLiteral("Basic"))
            QQuickStyle::setStyle(QStringLiteral("Basic"));
        OperationsFixture::SetUp();
        installTechnicianDirectoryCodec(workshop().settingCodecs(), [this](const QString& p) { return workshop().normalizePhoneNumber(p); });
        categories = std::make_unique<CategoryOperations>(workshop());
        CategoryOperations::setQmlInstance(categories.get());
        scanner = std::make_unique<ScannerSettingsOperations>(workshop());
        scanner->setCommandRunner(&runner);
        ScannerSettingsOperations::setQmlInstance(scanner.get());
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
        snacks->clear();
        root = loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    void TearDown() override
    {
        loader.reset();
        ScannerSettingsOperations::setQmlInstance(nullptr);
        scanner.reset();
        CategoryOperations::setQmlInstance(nullptr);
        categories.reset();
        OperationsFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    QQuickItem* visible(const char* name)
    {
        for (QQuickItem* item : loader->findAll(QLatin1String(name)))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    void key(int k)
    {
        QTest::keyClick(loader->window(), Qt::Key(k));
        loader->settle();
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(loader->window(), c.toLatin1());
        loader->settle();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader->settle();
    }
    int depth() { return find("stack")->property("depth").toInt(); }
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
    QObject* root = nullptr;
};

TEST_P(DirectoryPages, TechniciansPageAddsEditsAndDeletesByKeyboard)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    ops().requestManagementPage();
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
    QTest::keyClick(loader->window(), Qt::Key_End);
    type(QStringLiteral(" A"));
    click(visible("confirmButton"));
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});

    // Escape closes the confirmation with no result; the red button deletes.
    click(visible("deleteButton"));
    ASSERT_TRUE(visible("confirmDeleteButton"));
    key(Qt::Key_Escape);
    EXPECT_EQ(directoryNames(), QStringList{QStringLiteral("Karwan A")});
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
    workshop().loadData();
    categories->requestInventoryCategoriesPage();
    loader->settle();
    ASSERT_TRUE(find("inventoryCategoriesPage"));
    QQuickItem* usage = visible("categoryUsage");
    ASSERT_TRUE(usage);
    EXPECT_TRUE(usage->property("text").toString().endsWith(QStringLiteral(": 1")));
    click(visible("editCategoryButton"));
    QQuickItem* field = visible("firstField");
    ASSERT_TRUE(field);
    field->setProperty("text", QStringLiteral("Displays"));
    click(visible("confirmButton"));
    EXPECT_EQ(store().getInventoryItems().front().category, QStringLiteral("Displays"));
    EXPECT_EQ(visible("categoryName")->property("text").toString(), QStringLiteral("Displays"));
    click(visible("deleteCategoryButton"));
    click(visible("confirmDeleteButton"));
    EXPECT_TRUE(store().getInventoryItems().front().category.isEmpty());
    EXPECT_TRUE(visible("categoriesEmpty"));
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
    key(Qt::Key_Tab);
    EXPECT_TRUE(field->hasActiveFocus()) << "the tab keeps the focus for the Enter";
    key(Qt::Key_Return);
    EXPECT_EQ(workshop().desktopBarcodeScannerLastTestCode(), QStringLiteral("ABC123"));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(visible("lastTestBox"));
    EXPECT_EQ(snacks->count(), 1);
    key(Qt::Key_Return);
    EXPECT_EQ(snacks->count(), 1) << "an empty Enter records nothing";

    runner.setAnswer({true, 1, {}});
    click(visible("openBluetoothSettingsButton"));
    ASSERT_EQ(runner.calls().size(), 1u);
    ASSERT_EQ(snacks->count(), 2);
    EXPECT_TRUE(snacks->last().at(2).toBool());

    click(visible("bluetoothModeSegment"));
    EXPECT_EQ(workshop().desktopBarcodeScannerMode(), QStringLiteral("bluetooth_hid"));
}

INSTANTIATE_TEST_SUITE_P(Looks, DirectoryPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace
