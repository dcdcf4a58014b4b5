/*
 * Drives the printing settings section as a user would, with real mouse and key events on a loaded
 * QML window, and checks both what is shown and what the settings hold. The fixture builds the
 * operations object, registers it as the instance QML sees, and only then does the test load the
 * page. Items are looked up by object name in the visual tree and clicked at their centre. The
 * single test is one long sequence in which later steps rely on the switch and role set earlier,
 * and it runs once for each language and theme pair.
 */
#include "printing_fixture.h"

#include "platform/bluetooth_link.h"
#include "printing/printer_settings_operations.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/silent_print_service.h"

#include <QtCore/QRegularExpression>

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct SectionCase
{
    const char* name;
    const char* language;
    const char* theme;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SectionCase. Without it a case is printed as raw bytes, here pointer values that can differ
// between runs.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

// By the visual tree: items placed through a component's default property are children of
// the item they sit in, not of the object that created them.
QQuickItem* findIn(QQuickItem* item, const QString& name)
{
    // Depth first, the item itself before its children, so with duplicate names the first in tree
    // order wins. Hidden items are found too.
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}

QQuickItem* find(QQuickWindow* window, const char* name)
{
    return findIn(window->contentItem(), QString::fromLatin1(name));
}

// A panel that has just appeared is laid out when the next frame is made: make one.
void settle(QQuickWindow* window)
{
    QCoreApplication::processEvents();
    // The image is thrown away; rendering it is what forces the pending layout.
    window->grabWindow();
}

void clickOn(QQuickWindow* window, QQuickItem* item)
{
    // Must come before the centre is computed, or the click could go to where the item stood
    // before the last layout.
    settle(window);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle(window);
    // Far apart in time from the next click, so two clicks never read as a double click.
    QTest::mouseMove(window, QPoint(1, 1), 0);
}

// The parameter comes through WithParamInterface because PrintingFixture already brings the
// GoogleTest base class; TestWithParam would add a second one.
class PrintingSectionPage : public PrintingFixture, public ::testing::WithParamInterface<SectionCase>
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        showInLook(workshop(), {GetParam().language, GetParam().theme});
        // Creates the operations object that the next line dereferences, so the two cannot be
        // swapped.
        useService(service);
        settings = std::make_unique<PrinterSettingsOperations>(*controller, *operations, service, link);
        PrinterSettingsOperations::setQmlInstance(settings.get());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // The settings object lives until the fixture is destroyed, after this method. The
        // registered pointer is cleared here so that it does not outlast the object.
        PrinterSettingsOperations::setQmlInstance(nullptr);
        PrintingFixture::TearDown();
    }
    SilentPrintService service{true};
    RecordingBluetoothLink link;
    std::unique_ptr<PrinterSettingsOperations> settings;
    // Declared last and so destroyed first: the QML engine goes before the settings object, link
    // and service its page may still refer to.
    QmlLoader loader;
};

TEST_P(PrintingSectionPage, SwitchesTheSecondPrinterPicksASwatchAndTypesANote)
{
    // Clicks are sent to scene positions without scrolling, so the window has to be tall enough to
    // hold every item the test clicks.
    QObject* root = loader.loadText("import QtQuick\nimport QtQuick.Controls\nimport Korvanta.Printing\n"
                                    "Item {\n    width: 1000; height: 2600\n"
                                    "    PrintingSettingsSection { id: section; width: 960 }\n}\n",
                                    {}, 1000, 2600);
    ASSERT_NE(root, nullptr);
    QQuickWindow* window = loader.window();
    QCoreApplication::processEvents();

    QQuickItem* panel = find(window, "secondaryPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    QQuickItem* secondarySwitch = find(window, "secondaryRowSwitch");
    ASSERT_NE(secondarySwitch, nullptr);
    clickOn(window, secondarySwitch);
    EXPECT_TRUE(workshop().settings().printing().secondaryPrinterEnabled());
    EXPECT_TRUE(panel->isVisible());
    // The second printer starts in the labels role, so its label size shows first; choosing
    // receipts below swaps it for the paper size.
    EXPECT_TRUE(find(window, "secondaryLabelSize")->isVisible());

    QQuickItem* receipts = find(window, "roleSegment_receipts");
    ASSERT_NE(receipts, nullptr);
    clickOn(window, receipts);
    EXPECT_EQ(workshop().settings().printing().secondaryPrinterRole(), QStringLiteral("receipts"));
    EXPECT_TRUE(find(window, "secondaryPaperSize")->isVisible());
    EXPECT_FALSE(find(window, "secondaryLabelSize")->isVisible());

    QQuickItem* swatch = find(window, "colourSwatchArea2");
    ASSERT_NE(swatch, nullptr);
    clickOn(window, swatch);
    EXPECT_EQ(workshop().settings().appearance().documentReceiptPrimaryColorValue(), 0xFF2563EB);

    QQuickItem* note = find(window, "receiptNoteField");
    ASSERT_NE(note, nullptr);
    // Key events sent to the window go to the item with active focus, so the field needs it before
    // the typing starts.
    note->forceActiveFocus();
    QTest::keyClick(window, 'H');
    QTest::keyClick(window, 'i');
    EXPECT_EQ(workshop().settings().printing().printReceiptNote(), QStringLiteral("Hi"));
    // The typed note is in the live settings at once, but the stored value is checked only after
    // the timers have moved on.
    timers.advance(450);
    EXPECT_EQ(storedSettings().value(QStringLiteral("printReceiptNote")), QStringLiteral("Hi"));

    // Has to run before the table is dropped, since the failed write below logs a warning on
    // purpose.
    loader.expectNoWarnings();

    // A refused write leaves the switch showing what is stored (the store's own complaint is
    // the only line logged).
    loader.allowWarnings(QRegularExpression(QStringLiteral("^Settings write error: .*no such table: settings")));
    // Makes the next write fail. The switch is on from the first click, so this click tries to
    // turn it off, and both the setting and the switch must still read on. Nothing after this
    // point can use stored settings.
    AppDatabase::instance().database().exec(QStringLiteral("DROP TABLE settings"));
    clickOn(window, secondarySwitch);
    EXPECT_TRUE(workshop().settings().printing().secondaryPrinterEnabled());
    EXPECT_TRUE(secondarySwitch->property("checked").toBool());
}

// Three languages in two themes. Arabic and Kurdish in the ckb form are written right to left, so
// a test step should not count on fixed horizontal positions.
INSTANTIATE_TEST_SUITE_P(Languages, PrintingSectionPage, ::testing::Values(
    SectionCase{"ArabicLight", "ar", "light"}, SectionCase{"ArabicDark", "ar", "dark"},
    SectionCase{"EnglishLight", "en", "light"}, SectionCase{"EnglishDark", "en", "dark"},
    SectionCase{"KurdishLight", "ckb", "light"}, SectionCase{"KurdishDark", "ckb", "dark"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
