/*
 * Starts the workshop controller against a device, key store, settings store and timer source that
 * the tests control, then checks what it leaves in memory, in the stored settings and in the log.
 * Tests on WorkshopStartUp prepare the surroundings first and call startUp() themselves.
 * WorkshopLifecycle instead stores settings, hangs counters on the controller's hooks and starts
 * up inside SetUp, so its tests begin with a running controller and counters already raised. Hours
 * pass only through timers.advance(), and log lines gather in one global list that LogCapture
 * empties and fills.
 */
#include "core/hourly_check.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest/QSignalSpy>

#include "support/qml_loader.h"

// A static QML plugin is linked and registered only when it is imported by name; without this the
// `import Korvanta.Core` in the QML test below would not resolve.
Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture anything. The
// lines stay readable after a LogCapture has ended, until the next one clears them.
QStringList g_log;
void recordLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

// Collects the debug log while it lives.
struct LogCapture
{
    // Clears before installing, so lines from an earlier capture cannot satisfy or spoil a check.
    LogCapture()
    {
        g_log.clear();
        m_previous = qInstallMessageHandler(recordLog);
    }
    // Puts back the handler found at construction, so nested captures have to end in reverse
    // order.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QtMessageHandler m_previous;
};

using WorkshopStartUp = WorkshopFixture;

TEST_F(WorkshopStartUp, EmptyStoreTakesTheDeviceLanguageAndThemeAndCountsOneLaunch)
{
    // Only the language part is kept: ckb_IQ gives ckb, as en_GB gives en in the next test.
    device.locale = QStringLiteral("ckb_IQ");
    device.dark = true;
    // Connected before startUp(), since a spy records only what is emitted after it exists.
    QSignalSpy changesAnnounced(&workshop(), &WorkshopController::localChangeCommitted);
    startUp();
    EXPECT_TRUE(workshop().status().isBootstrapped());
    EXPECT_EQ(workshop().settings().regional().appLanguage(), QStringLiteral("ckb"));
    EXPECT_EQ(workshop().settings().appearance().themePreference(), QStringLiteral("dark"));
    // Filling in language and theme is not a data change: the version stays 0 and no change is
    // announced.
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), 0);
    EXPECT_EQ(workshop().settings().startup().appLaunchCount(), 1);
    EXPECT_EQ(changesAnnounced.count(), 0);

    // Read back from the store to prove the values were written and not just held in memory.
    // Everything is stored as text, so the count 1 is "1".
    const auto settings = storedSettings();
    EXPECT_EQ(settings.value(QStringLiteral("appLanguage")), QStringLiteral("ckb"));
    EXPECT_EQ(settings.value(QStringLiteral("themePreference")), QStringLiteral("dark"));
    EXPECT_EQ(settings.value(QStringLiteral("appLaunchCount")), QStringLiteral("1"));
    EXPECT_EQ(settings.value(QStringLiteral("localDataVersionMs")), QStringLiteral("0"));
    // QString() equals an empty string and is also what value() gives for a missing key, so both
    // an absent and an empty row pass.
    EXPECT_EQ(settings.value(QStringLiteral("installId")), QString());

    // The id is in the key store only.
    EXPECT_TRUE(workshop().status().installId().startsWith(QLatin1String("KVD_")));
    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_install_id_v1")), workshop().status().installId());
    // Looks for the id inside each value, so an id embedded in a longer text fails too. The prefix
    // check above also rules out an empty id, which every string would contain.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        EXPECT_FALSE(it.value().contains(workshop().status().installId())) << it.key().toStdString();

    // A later change of the computer's language or brightness changes neither.
    device.locale = QStringLiteral("en_US");
    device.dark = false;
    // Ends the first run but leaves its store, so the second start finds ckb, dark and a launch
    // count of 1, which becomes 2.
    controller.reset();
    startUp();
    EXPECT_EQ(workshop().settings().regional().appLanguage(), QStringLiteral("ckb"));
    EXPECT_EQ(workshop().settings().appearance().themePreference(), QStringLiteral("dark"));
    EXPECT_EQ(workshop().settings().startup().appLaunchCount(), 2);
}

TEST_F(WorkshopStartUp, StoreThatCannotBeOpenedFallsBackReportsAndStillProceeds)
{
    // A file where the database folder should be: the store cannot be created.
    QDir().mkpath(path(QStringLiteral("app")));
    // QFile does not create missing directories, so the parent folder has to exist first. Opening
    // for writing then creates the empty file that takes the folder's name.
    QFile blocker(databaseFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    device.locale = QStringLiteral("en_GB");

    // Installed before startUp() because the failure is logged during it.
    LogCapture log;
    startUp();
    EXPECT_EQ(workshop().settings().regional().appLanguage(), QStringLiteral("en"));
    EXPECT_EQ(workshop().settings().appearance().themePreference(), QStringLiteral("light"));
    EXPECT_EQ(workshop().settings().identity().workshopName(), QStringLiteral("Korvanta"));
    EXPECT_EQ(workshop().settings().appearance().trackingPagePrimaryColorValue(), 0xFF059669LL);
    // The flag says that start-up has ended, not that the store is usable: it is true after a
    // failure as well.
    EXPECT_TRUE(workshop().status().isBootstrapped());
    // A failed start does not count as a launch; a good first start would give 1.
    EXPECT_EQ(workshop().settings().startup().appLaunchCount(), 0);
    const QString prefix = QStringLiteral("[Korvanta][Error] App initialization failed: ");
    // Exactly one line may report the failure. Only the prefix is compared, because the reason
    // after it depends on the database error; the whole log is printed on a mismatch.
    EXPECT_EQ(std::count_if(g_log.cbegin(), g_log.cend(), [&](const QString& line) { return line.startsWith(prefix); }), 1)
        << g_log.join(QLatin1Char('\n')).toStdString();
    // Nothing deferred runs after a failed start-up.
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(WorkshopStartUp, FailureIsShownOnScreenOnceSomethingListens)
{
    QDir().mkpath(path(QStringLiteral("app")));
    QFile blocker(databaseFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    device.locale = QStringLiteral("en_US");
    // The spy is the listener here, so it has to be connected before the failing start.
    QSignalSpy shown(workshop().feedback(), &WorkshopFeedback::snackRequested);
    startUp();
    ASSERT_EQ(shown.count(), 1);
    // A spy keeps each emission as a list in the order of the signal's parameters: title, message,
    // then a flag that is true for this failure.
    EXPECT_EQ(shown.at(0).at(0).toString(), QStringLiteral("Error"));
    EXPECT_TRUE(shown.at(0).at(1).toString().startsWith(QLatin1String("App initialization failed: ")));
    EXPECT_TRUE(shown.at(0).at(2).toBool());
}

// Counters that the callbacks of WorkshopLifecycle raise. Each test gets a fresh fixture and so
// fresh counters, but SetUp's own start-up has already raised some of them to 1.
struct LifecycleHooks
{
    int syncRequests = 0;
    int syncCancels = 0;
    int debtChecks = 0;
    int installmentChecks = 0;
    int followUps = 0;
    int socketsClosed = 0;
};

class WorkshopLifecycle : public WorkshopFixture
{
protected:
    // The order matters: the settings are stored before start-up loads them, and the subscriptions
    // exist before startUp() so that startupFinished reaches them.
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        putSetting(QStringLiteral("debtMonthlyRemindersEnabled"), QStringLiteral("1"));
        putSetting(QStringLiteral("installmentMonthlyRemindersEnabled"), QStringLiteral("1"));
        putSetting(QStringLiteral("whatsappDeviceFollowUpEnabled"), QStringLiteral("1"));
        WorkshopHooks& h = workshop().hooks();
        // A stand-in for the automatic sync, which follows the controller's moments: a pass is
        // asked for by every committed change and, in the foreground, at the start and on a
        // resume; the background drops it.
        QObject::connect(&workshop(), &WorkshopController::localChangeCommitted, [this] { ++counts.syncRequests; });
        joined.push_back(h.backgrounded.subscribe(QStringLiteral("cancelAutoCloudSync"), [this] { ++counts.syncCancels; }));
        // Shared by start and resume. In the background it asks for nothing; in the foreground the
        // start inside SetUp brings syncRequests to 1.
        const auto refreshCloudAutoSyncLifecycle = [this] {
            if (workshop().plain().isAppInForeground)
                ++counts.syncRequests;
        };
        joined.push_back(h.startupFinished.subscribe(QStringLiteral("refreshCloudAutoSyncLifecycle"), refreshCloudAutoSyncLifecycle));
        joined.push_back(h.resumed.subscribe(QStringLiteral("refreshCloudAutoSyncLifecycle"), refreshCloudAutoSyncLifecycle));
        // Hourly checks joined as the features join theirs.
        hourly(QStringLiteral("debt"), counts.debtChecks, [this] { return workshop().settings().reminders().debtMonthlyRemindersEnabled(); });
        hourly(QStringLiteral("installment"), counts.installmentChecks,
               [this] { return workshop().settings().reminders().installmentMonthlyRemindersEnabled(); });
        hourly(QStringLiteral("followUp"), counts.followUps, [this] { return workshop().settings().whatsapp().whatsappDeviceFollowUpEnabled(); });
        joined.push_back(h.closing.subscribe(QStringLiteral("closeCloudWebSocket"), [this] { ++counts.socketsClosed; }));
        startUp();
    }
    // Ties one HourlyCheck to the controller: it is switched on or off at startupFinished and
    // closed at closing. The condition comes as a function because the settings are not loaded yet
    // when this runs; a plain bool would hold the value from before start-up.
    void hourly(const QString& name, int& count, std::function<bool()> enabled)
    {
        // The raw pointer stays valid when the vector grows, since the unique_ptrs move and the
        // checks do not.
        HourlyCheck* check = checks.emplace_back(std::make_unique<HourlyCheck>(workshop().timers(), name, [&count] { ++count; })).get();
        joined.push_back(workshop().hooks().startupFinished.subscribe(name, [check, enabled] { check->refresh(enabled()); }));
        joined.push_back(workshop().hooks().closing.subscribe(name, [check] { check->close(); }));
    }
    // Members are destroyed in reverse order: first the subscriptions, then the checks their
    // callbacks point to, then the counters the checks write to. Keep this order.
    LifecycleHooks counts;
    std::vector<std::unique_ptr<HourlyCheck>> checks;
    // The stand-ins' places in the controller's moments, kept for the whole test.
    std::vector<Subscription> joined;
};

TEST_F(WorkshopLifecycle, PauseCancelsTheScheduledPassAndResumeSchedulesANewOne)
{
    EXPECT_EQ(counts.syncRequests, 1);
    workshop().didChangeAppLifecycleState(WorkshopController::AppLifecycleState::Paused);
    EXPECT_EQ(counts.syncCancels, 1);

    // Inactive after Paused is neither a new pause nor a resume, so both counters stay.
    workshop().didChangeAppLifecycleState(WorkshopController::AppLifecycleState::Inactive);
    EXPECT_EQ(counts.syncCancels, 1);
    EXPECT_EQ(counts.syncRequests, 1);

    workshop().didChangeAppLifecycleState(WorkshopController::AppLifecycleState::Resumed);
    EXPECT_EQ(counts.syncRequests, 2);
}

TEST_F(WorkshopLifecycle, HourlyChecksRunAtOnceThenEveryHourAndPauseLeavesThem)
{
    EXPECT_EQ(counts.debtChecks, 1);
    workshop().didChangeAppLifecycleState(WorkshopController::AppLifecycleState::Hidden);
    // The first run came with start-up, so two full intervals give 1 + 2 = 3 runs, although the
    // app is hidden.
    timers.advance(2 * HourlyCheck::kIntervalMs);
    EXPECT_EQ(counts.debtChecks, 3);
    EXPECT_EQ(counts.installmentChecks, 3);
    EXPECT_EQ(counts.followUps, 3);
}

TEST_F(WorkshopLifecycle, NoTimerFiresAfterClose)
{
    workshop().onClose();
    EXPECT_EQ(counts.socketsClosed, 1);
    EXPECT_EQ(timers.activeCount(), 0);
    // Taken after closing, so the comparison below sees only what happens from here on.
    const int requestsBefore = counts.syncRequests;
    timers.advance(3 * HourlyCheck::kIntervalMs);
    // A bump must no longer end in localChangeCommitted, which would raise syncRequests. A check
    // still alive would have reached 1 + 3 = 4 runs by now.
    workshop().dataVersion().bump();
    EXPECT_EQ(counts.syncRequests, requestsBefore);
    EXPECT_EQ(counts.debtChecks, 1);
    // A late resume must not start timers again on a closed controller.
    workshop().didChangeAppLifecycleState(WorkshopController::AppLifecycleState::Resumed);
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(WorkshopStartUp, QmlBindingsFollowTheControllerThroughTheSingleton)
{
    WorkshopController::setQmlInstance(&workshop());
    QmlLoader qml;
    // Loaded before startUp(), so the bindings first see an unstarted controller and have to
    // follow its change signals. In saveText the comma expression reads appLanguage and drops the
    // value: QML tracks the property reads in a binding but cannot see inside the C++ call to
    // tr(), so without that read the text would not change with the language.
    QObject* item = qml.loadText(QByteArrayLiteral(
        "import QtQuick\nimport Korvanta.Core\n"
        "Item { property string language: Workshop.settings.regional.appLanguage; property bool rtl: Workshop.settings.regional.isArabicLanguage;"
        " property string saveText: Workshop.settings.regional.appLanguage, Workshop.tr(\"حفظ\", \"Save\");"
        " property int tab: Workshop.status.shellIndex; property QtObject controller: Workshop }"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("controller").value<QObject*>(), &workshop());
    startUp();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    EXPECT_EQ(item->property("language").toString(), QStringLiteral("en"));
    EXPECT_FALSE(item->property("rtl").toBool());
    EXPECT_EQ(item->property("saveText").toString(), QStringLiteral("Save"));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    EXPECT_EQ(item->property("saveText").toString(), QStringLiteral("حفظ"));
    workshop().status().setShellIndex(4);
    EXPECT_EQ(item->property("tab").toInt(), 4);
    // A broken binding gives a QML warning and not a load error, so the warnings are checked
    // separately.
    qml.expectNoWarnings();
    // The instance pointer is static and would outlive this test's controller.
    WorkshopController::setQmlInstance(nullptr);
}

} // namespace

TEST_F(WorkshopStartUp, APrivateMessageReachesTheLogWithoutItsText)
{
    startUp();
    // Begins after startUp(), so the list holds only what the two messages log while nothing
    // listens.
    LogCapture log;
    workshop().showPrivateSnack(QStringLiteral("Pairing code ready"), QStringLiteral("Use code KQ7M-3XPA"));
    workshop().showSnack(QStringLiteral("Notice"), QStringLiteral("Plain text"), false);
    const QString all = g_log.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("[Korvanta][Pairing code ready]"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("KQ7M-3XPA"))) << all.toStdString();
    // The ordinary message is logged with its text, which shows that the text missing above was
    // held back and not lost with the log.
    EXPECT_TRUE(all.contains(QStringLiteral("[Korvanta][Notice] Plain text"))) << all.toStdString();

    // Once the shell listens, the whole message is shown.
    QStringList shown;
    QObject::connect(workshop().feedback(), &WorkshopFeedback::snackRequested,
                     [&](const QString&, const QString& message, bool, const QString&, bool) { shown.append(message); });
    workshop().showPrivateSnack(QStringLiteral("Pairing code ready"), QStringLiteral("Use code KQ7M-3XPA"));
    // Exactly one entry: the two messages sent before the connection are not repeated to a new
    // listener.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Use code KQ7M-3XPA")});
}
