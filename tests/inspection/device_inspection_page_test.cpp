/*
 * Drives DeviceInspectionState against a fake adb that runs as a real child process, first with
 * the bare state and then through the QML page loaded offscreen. A test sets the fake's device
 * list and shell output and then refreshes or starts. The service from the fixture's factory runs
 * the fake through WatchedRunner, and the end of the work comes back as a signal on the state.
 * That factory is shared by the state class and points into the fixture, so SetUp installs it and
 * TearDown removes it. The closing tests use a probe to check that device text is shown as plain
 * text.
 */
#include "app/qml_plugins.h"

#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "inspection_test_paths.h"
#include "support/fake_adb_scenario.h"
#include "support/looks.h"
#include "support/outside_markup_probe.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/required_part.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

using namespace std::chrono_literals;

// Script output of one recorded phone. Most tests hand it to the fake shell unchanged, while the
// markup test inserts property lines in front of its __KRV_IMEI__ marker.
QByteArray recordedPhone()
{
    return InspectionTestPaths::recorded("galaxy_a54.txt");
}

// Runs the real child processes and says when each run has ended.
class WatchedRunner final : public QObject, public ChildProcessRunner
{
    Q_OBJECT
public:
    // The arguments are taken by value, so they live in the coroutine frame and stay valid while
    // the child process runs.
    QCoro::Task<ChildProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override
    {
        ChildProcessResult result = co_await m_real.run(program, arguments, timeout);
        // Emitted before co_return, so a listener hears of the end of the run before the awaiting
        // service has the result. Code that waits for this signal can't assume that the output has
        // been parsed.
        Q_EMIT finished();
        co_return result;
    }
Q_SIGNALS:
    // Fires once for a child process, not once for a scan, which takes two of them.
    void finished();

private:
    QtChildProcessRunner m_real;
};

// Gives a test the fake adb and a service factory, so a DeviceInspectionState made in the test
// body reaches the fake without being told about it.
class InspectionPageFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        if (!fake.isReady())
            KORVANTA_REAL_PART_MISSING("the fake adb could not be copied from " << InspectionTestPaths::fakeAdbProgram().toStdString());
        // The tests compare notices and snack texts with their English wording.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        // The lambda reads environment when a service is made, not here, so a test can replace the
        // lookup in its body as long as it does so before it creates the page.
        DeviceInspectionState::setServiceFactory([this] {
            auto service = std::make_shared<AdbInspectionService>(runner, environment ? environment : fake.environment());
            service->setScriptTimeout(20s);
            // Only a weak reference is kept. A shared one would hold the service alive and the
            // test of a closed page could not see it expire.
            lastService = service;
            return service;
        });
    }
    void TearDown() override
    {
        // The factory captured this fixture. Left in place, it would hold a dangling pointer once
        // the test object is destroyed.
        DeviceInspectionState::setServiceFactory(nullptr);
        WorkshopFixture::TearDown();
    }
    // Refreshes and returns when the state reports the end. The spy exists before the call, so a
    // refresh that ends inside refresh() is counted too, and the wait is skipped then because no
    // second signal would come. ASSERT_TRUE leaves only this helper; the calling test goes on
    // after a timeout.
    void refresh(DeviceInspectionState& page)
    {
        QSignalSpy done(&page, &DeviceInspectionState::refreshFinished);
        page.refresh();
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(10'000));
        }
    }
    // Works like refresh() for a scan, with a longer limit because a scan runs two processes and
    // then reads the output. A failed scan ends with the same signal, so this also serves the
    // failure tests.
    void inspect(DeviceInspectionState& page)
    {
        QSignalSpy done(&page, &DeviceInspectionState::inspectionFinished);
        page.start();
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(20'000));
        }
    }
    // Counts the adb calls that begin with "-s", the form that addresses one device. Listing the
    // devices does not begin that way, so a refresh followed by one scan gives 1. value(0) yields
    // an empty array for a call without arguments, where indexing would be out of range.
    int scriptRuns() const
    {
        int n = 0;
        for (const QByteArrayList& call : fake.calls())
            n += call.value(0) == "-s";
        return n;
    }

    FakeAdbScenario fake{InspectionTestPaths::fakeAdbProgram()};
    std::shared_ptr<WatchedRunner> runner = std::make_shared<WatchedRunner>();
    // Empty unless a test sets it; the factory then falls back to the fake's own environment.
    EnvironmentLookup environment;
    std::weak_ptr<AdbInspectionService> lastService;
};

TEST_F(InspectionPageFixture, APhoneIsPreselectedOverAnEmulatorAndTheChoiceSurvivesRefresh)
{
    // The emulator comes first in the list, so a selection of P1 shows that the kind of device
    // decides and not the position. The carriage returns and the header line must not end up in a
    // serial.
    fake.setDevices("List of devices attached\r\nemulator-5554 device product:sdk_gphone64_x86_64 model:sdk_gphone64\r\n"
                    "P1 device product:a54x model:SM-A546B\r\nP2 device product:panther model:Pixel_7\r\n\r\n");
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    refresh(page);
    EXPECT_EQ(page.selectedSerial(), QStringLiteral("P1"));
    // Ready devices over listed devices.
    EXPECT_EQ(page.devicesFigure(), QStringLiteral("3/3"));
    EXPECT_EQ(page.adbName(), QStringLiteral("adb"));
    page.chooseDevice(QStringLiteral("P2"));
    refresh(page);
    EXPECT_EQ(page.selectedSerial(), QStringLiteral("P2"));
    // Counted from zero in listing order: emulator-5554 is 0, P1 is 1, P2 is 2.
    EXPECT_EQ(page.selectedIndex(), 2);

    // The chosen phone is gone: the preferred remaining one.
    fake.setDevices("emulator-5554 device\nP1 device\n");
    refresh(page);
    EXPECT_EQ(page.selectedSerial(), QStringLiteral("P1"));
    // None ready: no selection and the notice.
    fake.setDevices("P1 unauthorized usb:1-1\n");
    refresh(page);
    EXPECT_EQ(page.selectedSerial(), QString());
    EXPECT_EQ(page.selectedIndex(), -1);
    EXPECT_EQ(page.errorMessage(), QStringLiteral("A device is connected but not ready. Check the state shown under the list."));
    EXPECT_FALSE(page.canStart());
    EXPECT_TRUE(page.readyDevices().isEmpty());
    // An unauthorized phone counts as listed but not as ready, so the figure is 0/1 and the notice
    // differs from the one for an empty list.
    EXPECT_EQ(page.devicesFigure(), QStringLiteral("0/1"));
    fake.setDevices("List of devices attached\n\n");
    refresh(page);
    EXPECT_EQ(page.errorMessage(), QStringLiteral("No ADB devices were found. Check cable and USB Debugging."));
}

TEST_F(InspectionPageFixture, WithoutAdbTheNoticeListsTheTriedCandidates)
{
    // Names other than ANDROID_HOME, PATH included, come back empty, so the real environment of
    // the machine can't supply an adb. It has to be set before the page is created, because the
    // factory reads it when it makes the service.
    environment = [](const QString& name) {
        return name == QLatin1String("ANDROID_HOME") ? QStringLiteral("/nonexistent/sdk") : QString();
    };
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    refresh(page);
    const QStringList lines = page.errorMessage().split(u'\n');
    // The headline and four lines below it. This is an assertion because the checks that follow
    // index into the list.
    ASSERT_EQ(lines.size(), 5) << page.errorMessage().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ADB was not found. Install Android Platform Tools or add adb to PATH."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/nonexistent/sdk/platform-tools/adb.exe: ")));
    EXPECT_EQ(lines[3], QStringLiteral("adb.exe: not found on PATH"));
    EXPECT_EQ(page.adbName(), QStringLiteral("Unknown"));
    EXPECT_FALSE(page.showsDeviceList());
    EXPECT_FALSE(page.canStart());
    // Refresh stays available, so adb can be looked for again after it has been installed.
    EXPECT_TRUE(page.canRefresh());
}

TEST_F(InspectionPageFixture, ASecondStartWhileScanningIsIgnored)
{
    fake.setDevices("P1 device\n");
    fake.setShell(recordedPhone(), 0, {}, 150);
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    refresh(page);
    QSignalSpy done(&page, &DeviceInspectionState::inspectionFinished);
    page.start();
    // Checked without running the event loop: start() has to raise the flag before it returns,
    // since that flag is what turns away the second start below.
    EXPECT_TRUE(page.inspecting());
    EXPECT_FALSE(page.canStart());
    EXPECT_FALSE(page.canRefresh());
    page.start();
    page.chooseDevice(QString());  // the device choice is disabled while scanning
    ASSERT_TRUE(done.wait(20'000));
    EXPECT_EQ(done.count(), 1);
    // The signal count alone would miss a second scan that ran silently, so the fake's call log is
    // checked as well.
    EXPECT_EQ(scriptRuns(), 1);
    EXPECT_EQ(page.selectedSerial(), QStringLiteral("P1"));
    EXPECT_TRUE(page.findings()->hasReport());
    EXPECT_FALSE(page.inspecting());
}

TEST_F(InspectionPageFixture, FailuresKeepTheDevicesThePathAndTheReport)
{
    fake.setDevices("P1 device model:SM-A546B\n");
    fake.setShell(recordedPhone());
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    refresh(page);
    inspect(page);
    ASSERT_TRUE(page.findings()->hasReport());
    // Kept from the good scan to compare with the sections after the failed one.
    const QVariantList sections = page.findings()->sections();

    // The script fails with exit code 1 and no error text, so the notice falls back to the id
    // adb_scan_failed. The device listing below fails with a text, and that text becomes the
    // notice.
    fake.setShell({}, 1, {});
    inspect(page);
    EXPECT_EQ(page.errorMessage(), QStringLiteral("adb_scan_failed"));
    EXPECT_EQ(page.findings()->sections(), sections);

    fake.setDevices({}, 1, "error: protocol fault\n");
    refresh(page);
    EXPECT_EQ(page.errorMessage(), QStringLiteral("error: protocol fault"));
    // A failed listing is not an empty one: the figure stays at 1/1 from the last good refresh
    // instead of dropping to 0/0, and path, selection and report stay too.
    EXPECT_EQ(page.devicesFigure(), QStringLiteral("1/1"));
    EXPECT_EQ(page.adbPath(), fake.adbPath());
    EXPECT_EQ(page.selectedSerial(), QStringLiteral("P1"));
    EXPECT_TRUE(page.findings()->hasReport());
    // A new refresh clears the old notice as it starts.
    fake.setDevices("P1 device\n");
    refresh(page);
    EXPECT_EQ(page.errorMessage(), QString());
}

TEST_F(InspectionPageFixture, AScanThatEndsAfterThePageClosedIsDropped)
{
    fake.setDevices("P1 device\n");
    fake.setShell(recordedPhone(), 0, {}, 200);
    auto page = std::make_unique<DeviceInspectionState>();
    page->setWorkshop(&workshop());
    refresh(*page);
    // Watches the runner because the page will be gone. The spy is made after the refresh, so the
    // listing done there is not among the two runs counted below.
    QSignalSpy ended(runner.get(), &WatchedRunner::finished);
    page->start();
    // Destroyed before the event loop has turned again, while the scan started one line above is
    // still pending.
    page.reset();
    // The scan lists the devices again, then runs the script: two runs.
    while (ended.count() < 2) {
        ASSERT_TRUE(ended.wait(20'000));
    }
    // The output is read on a worker after the runs: the service goes with the last task
    // that held it, once the report is back, and nothing touched the page.
    EXPECT_TRUE(QTest::qWaitFor([this] { return lastService.expired(); }, 20'000));
}

TEST_F(InspectionPageFixture, CopyImeiPutsEveryRunOnTheClipboard)
{
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    // Fourteen digits are one short of an IMEI, so nothing is copied and no snack is asked for.
    page.copyImei(QStringLiteral("35012345123456 is short"));
    EXPECT_EQ(snacks.count(), 0);
    // The labels fall away, and their single digits 1 and 2 are too short to count as numbers. The
    // two runs are joined by a line break.
    page.copyImei(QStringLiteral("SIM 1: 350123451234560\nSIM 2: 350123451234578"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("350123451234560\n350123451234578"));
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.at(0).at(0).toString(), QStringLiteral("Copied"));
    EXPECT_EQ(snacks.at(0).at(1).toString(), QStringLiteral("IMEI copied."));
    EXPECT_FALSE(snacks.at(0).at(2).toBool());
}

// ---- the page offscreen -------------------------------------------------------------------

const QByteArray kHost = R"(
import QtQuick
import Korvanta.Inspection
Item {
    DeviceInspectionReportPage { anchors.fill: parent }
}
)";

// Runs the page tests once for each look in the suite's list, with a phone list that holds one
// ready, one unauthorized and one offline device.
class InspectionPage : public InspectionPageFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // Comes before any QML is loaded, because Qt Quick Controls can't change their style after
        // the first import.
        useBasicStyle();
        InspectionPageFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the code below would go on with a fake adb that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        showInLook(workshop(), GetParam());
        fake.setDevices("List of devices attached\r\nR58W30KX1AB device product:a54xnsxx model:SM_A546B\r\n"
                        "0123456789ABCDEF unauthorized usb:1-2\r\nZY22 offline\r\n\r\n");
        fake.setShell(recordedPhone());
    }
    void TearDown() override
    {
        // The page and its state go first, while the workshop and the factory they were built on
        // still exist.
        loader.reset();
        InspectionPageFixture::TearDown();
    }
    // Loads the page at the given width and waits for the refresh it starts on its own. It returns
    // null when the page or its state is not found, so callers assert on the result. A further
    // call replaces the loader, and items and state from the earlier load are dangling from then
    // on.
    DeviceInspectionState* load(int width)
    {
        loader = std::make_unique<QmlLoader>();
        loader->loadText(kHost, {}, width, 900);
        auto* page = loader->find(QStringLiteral("deviceInspectionReportPage"));
        auto* state = page ? page->findChild<DeviceInspectionState*>(QStringLiteral("pageState")) : nullptr;
        // Waits only while the refresh is still running; if it had ended during loading, no
        // further signal would come and the wait would last its full ten seconds.
        if (state && state->refreshing()) {
            QSignalSpy done(state, &DeviceInspectionState::refreshFinished);
            done.wait(10'000);
        }
        loader->settle();
        return state;
    }
    QQuickItem* find(const QString& name) { return loader->find(name); }
    std::unique_ptr<QmlLoader> loader;
};

TEST_P(InspectionPage, ListsEveryDeviceOffersTheReadyOneAndShowsTheReport)
{
    DeviceInspectionState* state = load(1366);
    ASSERT_TRUE(state);
    EXPECT_EQ(find(QStringLiteral("devicesFigure"))->property("value").toString(), QStringLiteral("1/3"));
    // The list shows the three devices, while the drop-down below offers just the ready one.
    EXPECT_EQ(loader->findAll(QStringLiteral("stateChip")).size(), 3);
    QQuickItem* box = find(QStringLiteral("deviceBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->property("count").toInt(), 1);
    EXPECT_EQ(box->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(find(QStringLiteral("emptyState"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("noticeCard"))->isVisible());

    // Keyboard: the drop-down, the technician field, Start and Refresh in Tab order; Enter starts.
    box->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(loader->window(), Qt::Key_Tab);
    EXPECT_TRUE(find(QStringLiteral("technicianField"))->hasActiveFocus());
    for (const char c : std::string("Karim"))
        QTest::keyClick(loader->window(), c);
    EXPECT_EQ(state->technicianName(), QStringLiteral("Karim"));
    QTest::keyClick(loader->window(), Qt::Key_Tab);
    QQuickItem* start = find(QStringLiteral("startButton"));
    EXPECT_TRUE(start->hasActiveFocus());
    QTest::keyClick(loader->window(), Qt::Key_Tab);
    EXPECT_TRUE(find(QStringLiteral("refreshButton"))->hasActiveFocus());
    // Moves the focus back from Refresh to Start, so that Return presses the Start button.
    QTest::keyClick(loader->window(), Qt::Key_Backtab);
    // Made before the key press, so the end of the scan can't be missed.
    QSignalSpy done(state, &DeviceInspectionState::inspectionFinished);
    QTest::keyClick(loader->window(), Qt::Key_Return);
    EXPECT_TRUE(state->inspecting());
    // The scanning card belongs to the running scan, so it has to be checked between the start and
    // the finished signal.
    loader->settle(1);
    EXPECT_TRUE(find(QStringLiteral("scanningCard"))->isVisible());
    ASSERT_TRUE(done.wait(20'000));
    loader->settle();
    EXPECT_TRUE(find(QStringLiteral("dashboard"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("emptyState"))->isVisible());
    EXPECT_EQ(loader->findAll(QStringLiteral("sectionTitle")).size(), qsizetype(state->findings()->sections().size()));
    EXPECT_EQ(state->technicianName(), QStringLiteral("Karim"));
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, InspectionPage, ::testing::ValuesIn(kLooks), LookName());

struct DashboardWidth
{
    const char* name;
    int dashboardWidth;
    int columns;
};

// A suite of its own, so that the widths run with one look and not with the whole kLooks list.
class InspectionDashboard : public InspectionPage {};

TEST_P(InspectionDashboard, TakesOneTwoOrThreeColumnsBy819And820And1320)
{
    // 819 and 820 lie on both sides of the step from one column to two; 1320 is the first width
    // with three.
    for (const DashboardWidth w : {DashboardWidth{"W819", 819, 1}, DashboardWidth{"W820", 820, 2}, DashboardWidth{"W1320", 1320, 3}}) {
        // The page's side padding is 16 on each side outside the shell.
        DeviceInspectionState* state = load(w.dashboardWidth + 32);
        ASSERT_TRUE(state) << w.name;
        // The dashboard shows the report, so a scan has to come first after each load.
        inspect(*state);
        loader->settle();
        QQuickItem* dashboard = find(QStringLiteral("dashboard"));
        ASSERT_TRUE(dashboard) << w.name;
        EXPECT_EQ(dashboard->width(), w.dashboardWidth) << w.name;
        EXPECT_EQ(dashboard->property("columns").toInt(), w.columns) << w.name;
        if (w.columns == 3) {
            // Three cards of 432 take 1296 of the 1320, which leaves 24 for spacing.
            EXPECT_DOUBLE_EQ(dashboard->property("cardWidth").toReal(), 432.0);
        }
        loader->expectNoWarnings();
    }
}

INSTANTIATE_TEST_SUITE_P(English, InspectionDashboard, ::testing::Values(Look{"en", "light"}), LookName());

// The probe itself: a text left in Qt's default format draws the value as markup and fetches
// its picture, and the probe sees both.
TEST(OutsideMarkupProbe, SeesATextThatReadsTheValueAsMarkupAndItsPicture)
{
    OutsideMarkupProbe probe;
    ASSERT_TRUE(probe.isListening());
    QmlLoader loader;
    // Both texts are bound to the same value, one in the default format and one as plain text, so
    // the probe should count one of each.
    QObject* root = loader.loadText(QByteArray("import QtQuick\nItem { id: root; property string value\n"
                                               "Text { text: root.value }\n"
                                               "Text { textFormat: Text.PlainText; text: root.value } }"),
                                    {}, 400, 200);
    ASSERT_TRUE(root);
    // Set as a property after loading, so the markup needs no escaping inside the QML source.
    root->setProperty("value", probe.value());
    loader.settle();
    const OutsideMarkupProbe::Shown shown = probe.shownIn(loader.window());
    EXPECT_EQ(shown.plain, 1);
    EXPECT_EQ(shown.asMarkup.size(), 1);
    EXPECT_TRUE(probe.requestsBeyondControl(loader).contains(QStringLiteral("/x")));
}

// Separate from InspectionPage so that it can have its own short list of looks.
class InspectionPageOutsideText : public InspectionPage {};

TEST_P(InspectionPageOutsideText, AReadingThatLooksLikeMarkupShowsAsItReads)
{
    OutsideMarkupProbe probe;
    ASSERT_TRUE(probe.isListening());
    QByteArray output = recordedPhone();
    const QByteArray value = probe.value().toUtf8();
    // The lines have the form that getprop prints and go in just before the IMEI marker, so they
    // are read with the block that precedes it. The recording has to contain that marker, because
    // its position is where the text is inserted.
    output.insert(output.indexOf("__KRV_IMEI__"), "[ro.product.model]: [" + value + "]\n[ro.product.manufacturer]: [" + value + "]\n");
    // Replaces the shell output from SetUp, which must happen before inspect() runs the script.
    fake.setShell(output);
    DeviceInspectionState* state = load(1366);
    ASSERT_TRUE(state);
    inspect(*state);
    loader->settle();
    const OutsideMarkupProbe::Shown shown = probe.shownIn(loader->window());
    // At least two, as model and manufacturer both hold the value and the page may show either
    // more than once.
    EXPECT_GE(shown.plain, 2);
    EXPECT_TRUE(shown.asMarkup.isEmpty()) << shown.asMarkup.join(u'\n').toStdString();
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, InspectionPageOutsideText, ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}), LookName());

} // namespace

#include "device_inspection_page_test.moc"
