/*
 * Drives the report printing page with key presses alone, once for each look in kLooks, and checks
 * which sheet is visible and what reaches the printer. A request made on PrintedReports opens a
 * sheet in the loaded QML; the keys then choose, cancel or confirm, and a confirmed run ends in
 * RecordingPrintService. The PrintedReports object must be registered with QML before the page
 * loads and must outlive it, which fixes the order in SetUp and TearDown.
 */
#include "recording_print_service.h"

#include "app/qml_plugins.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/bluetooth_link.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/report_printing.h"
#include "reports/printed_reports.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/records.h"
#include "support/workshop_fixture.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QByteArray host()
{
    return mirroredHost("", R"(
    Loader { anchors.fill: parent; source: "qrc:/Korvanta/Reports/ReportPrintsHost.qml" }
)");
}

class ReportPrintSheets : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Qt Quick Controls takes its style before the first QML that imports controls is loaded,
        // so this comes ahead of the loader.
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
        workshop().saveSetting(Setting::printPreviewBeforePrint, false);
        workshop().saveSetting(Setting::printerPaperWidthMm, 210);
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("office"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Office"));
        insertRow(AppDatabase::instance().database(), Schema::table(u"devices"),
                  withoutId(records::ticket(QStringLiteral("80000001"), clock.nowMs()).toMap()));
        // The ticket was written straight to the database; the workshop has to read it again, or
        // the whole-list print would find no devices and ask nothing.
        workshop().loadData();
        printing = std::make_unique<PrintOperations>(workshop(), service);
        printers = std::make_unique<PrinterSettingsOperations>(workshop(), *printing, service, bluetooth);
        reports = std::make_unique<ReportPrinting>(workshop(), *printing, *printers);
        printed = std::make_unique<PrintedReports>(workshop(), *reports, *printing);
        // The page finds its operations through this instance, so it is set before the QML below
        // is loaded.
        PrintedReports::setQmlInstance(printed.get());
        loader = std::make_unique<QmlLoader>();
        loader->loadText(host(), {}, 1300, 860);
        loader->settle();
    }
    void TearDown() override
    {
        // The page goes first, while the object it talks to is still alive. The rest follows in
        // reverse order of construction, since each was built on references to the earlier ones.
        loader.reset();
        PrintedReports::setQmlInstance(nullptr);
        printed.reset();
        reports.reset();
        printers.reset();
        printing.reset();
        WorkshopFixture::TearDown();
    }
    // An item that was not found counts as not shown, so a closed sheet may be either hidden or
    // destroyed. isVisible also turns false when a parent is hidden.
    bool shown(const char* name)
    {
        QQuickItem* item = loader->find(QLatin1String(name));
        return item && item->isVisible();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(loader->window(), k);
        loader->settle();
    }

    // The two recorders are declared ahead of the objects that take them by reference, so they are
    // destroyed after those objects.
    RecordingPrintService service;
    RecordingBluetoothLink bluetooth;
    std::unique_ptr<PrintOperations> printing;
    std::unique_ptr<PrinterSettingsOperations> printers;
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<PrintedReports> printed;
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(ReportPrintSheets, EveryStepAnswersTheKeyboard)
{
    // Esc on the confirmation ends the run with nothing printed.
    printed->requestStatisticsPrint();
    loader->settle();
    ASSERT_TRUE(shown("statsSheetTitle"));
    // The first period is selected when the sheet opens, so two steps down choose the third.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(shown("statsSheetTitle"));
    ASSERT_TRUE(shown("confirmPrintMessage"));
    // The line feed shows that the dates stand on a second line below the period's name.
    EXPECT_TRUE(loader->find(QStringLiteral("confirmPrintMessage"))->property("text").toString().contains(QStringLiteral("\n")));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("confirmPrintMessage"));
    EXPECT_TRUE(service.printed.isEmpty());

    // The custom period opens the range picker; Esc there ends the run too.
    printed->requestStatisticsPrint();
    loader->settle();
    // Four steps from the first of the five periods reach the last one, the custom period.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(shown("rangePickerGrid"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("rangePickerGrid"));
    EXPECT_FALSE(shown("confirmPrintMessage"));

    // Enter all the way: the day's report prints.
    printed->requestStatisticsPrint();
    loader->settle();
    key(Qt::Key_Return);
    ASSERT_TRUE(shown("confirmPrintMessage"));
    key(Qt::Key_Return);
    // Enter starts the print but does not wait for it. Up to 20 rounds of settling give it time,
    // and the assertion after the loop catches a print that never came.
    for (int i = 0; i < 20 && service.printed.isEmpty(); ++i)
        loader->settle();
    ASSERT_EQ(service.printed.size(), 1);

    // A whole list: the question, then the print on Enter.
    printed->requestAllDevicesPrint();
    loader->settle();
    ASSERT_TRUE(shown("confirmPrintMessage"));
    key(Qt::Key_Return);
    // The statistics print is still in the list, so the second entry is the one to wait for.
    for (int i = 0; i < 20 && service.printed.size() < 2; ++i)
        loader->settle();
    EXPECT_EQ(service.printed.size(), 2);
    // Checked last, so it takes in the QML warnings of the whole run.
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, ReportPrintSheets, ::testing::ValuesIn(kLooks), LookName());

} // namespace
