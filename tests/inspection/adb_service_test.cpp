/*
 * Runs AdbInspectionService and the QtChildProcessRunner under it against a fake adb that starts
 * as a real child process. A test writes the fake's answers first, then builds the service, waits
 * for its coroutine with QCoro::waitFor, and checks the result along with the arguments or process
 * id the fake left behind. Expected failures go through failureOf, which hands back the message of
 * the AdbStateError as text.
 */
#include "inspection/adb_inspection_service.h"
#include "inspection/rules/inspection_output.h"
#include "inspection_test_paths.h"
#include "support/fake_adb_scenario.h"
#include "support/manual_clock.h"
#include "support/required_part.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

const InspectionTranslate kInEnglish = [](const QString&, const QString& en) { return en; };

QByteArray recordedPhone()
{
    return InspectionTestPaths::recorded("galaxy_a54.txt");
}

// The fake adb in a temporary SDK, and a service that finds it through ANDROID_HOME.
class AdbServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fake.isReady())
            KORVANTA_REAL_PART_MISSING("the fake adb could not be copied from " << InspectionTestPaths::fakeAdbProgram().toStdString());
    }
    // Without a lookup the fake's own environment is used; one passed in replaces it whole, it is
    // not merged.
    AdbInspectionService service(EnvironmentLookup environment = {})
    {
        return AdbInspectionService(std::make_shared<QtChildProcessRunner>(),
                                    environment ? std::move(environment) : fake.environment());
    }
    // QCoro's waitFor never returns from a task that throws, so the failure is caught inside.
    template <class T>
    static QCoro::Task<QString> caught(QCoro::Task<T> task)
    {
        try {
            co_await std::move(task);
        } catch (const AdbStateError& e) {
            // Only AdbStateError becomes text. An exception of another type still leaves this task
            // and meets the waitFor problem above.
            co_return e.message();
        }
        // The task's own result is dropped. This text matches no expected message, so a call that
        // wrongly succeeds fails the test's comparison.
        co_return QString::fromLatin1("(no failure)");
    }
    template <class T>
    QString failureOf(QCoro::Task<T> task)
    {
        return QCoro::waitFor(caught(std::move(task)));
    }

    ManualClock clock{QDateTime(QDate(2024, 12, 1), QTime(10, 0))};
    FakeAdbScenario fake{InspectionTestPaths::fakeAdbProgram()};
};

TEST_F(AdbServiceTest, TheScriptReachesAdbByteForByteAsTheFourthOfFourArguments)
{
    fake.setDevices("List of devices attached\r\nR58W30KX1AB    device usb:1-1 product:a54xnsxx model:SM_A546B transport_id:3\r\n\r\n");
    fake.setShell(recordedPhone());
    AdbInspectionService s = service();
    // No serial is given, so the service has to pick the listed device itself.
    const DeviceInspectionReport report = QCoro::waitFor(s.inspect(kInEnglish, {}));
    const QByteArrayList args = fake.shellArguments();
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args[0], "-s");
    EXPECT_EQ(args[1], "R58W30KX1AB");
    EXPECT_EQ(args[2], "shell");
    EXPECT_EQ(args[3], InspectionOutput::script().toUtf8());
    EXPECT_FALSE(args[3].contains('\r'));
    EXPECT_TRUE(args[3].endsWith("getenforce 2>/dev/null\n"));
    ASSERT_FALSE(report.sections.empty());
    EXPECT_EQ(report.sections.front().items[1].value, QStringLiteral("SM-A546B"));
    EXPECT_EQ(s.rememberedPath(), fake.adbPath());
}

TEST_F(AdbServiceTest, ASerialWithShellCharactersArrivesAsOneArgumentAndRunsNothing)
{
    // Read by a shell, this serial would end one command at the semicolon and then create a file
    // named x through the redirect.
    fake.setDevices("List of devices attached\nR58;touch>x  device model:X\n");
    fake.setShell("__KRV_GETPROP__\n[ro.product.model]: [X]\n");
    AdbInspectionService s = service();
    QCoro::waitFor(s.inspect(kInEnglish, QStringLiteral("R58;touch>x")));
    EXPECT_EQ(fake.shellArguments().value(1), "R58;touch>x");
    // The redirect would write x into the working folder of whichever process ran it, so three
    // possible folders are checked.
    EXPECT_FALSE(QFile::exists(QDir(fake.scenarioFolder()).filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(QDir(fake.sdkFolder()).filePath(QStringLiteral("platform-tools/x"))));
}

TEST_F(AdbServiceTest, ABareNameIsFoundOnPathAndStartedByItsAbsolutePath)
{
    const QString bin = fake.installOnPath(InspectionTestPaths::fakeAdbProgram());
    ASSERT_TRUE(fake.isReady());
    // A relative entry (the current folder to a shell) comes first and is never searched.
    const QString path = QStringLiteral(".") + QDir::listSeparator() + QDir::listSeparator() + bin;
    // Only PATH is answered, so no SDK folder adds a candidate and just the two bare names remain.
    AdbInspectionService s = service([path](const QString& name) { return name == QLatin1String("PATH") ? path : QString(); });
    EXPECT_EQ(s.adbCandidates(), (QStringList{"adb.exe", "adb"}));
    EXPECT_EQ(QCoro::waitFor(s.resolveAdbExecutable()), QDir(bin).filePath(QStringLiteral("adb")));
}

TEST_F(AdbServiceTest, ASecondResolutionStartsNoProcess)
{
    AdbInspectionService s = service();
    QCoro::waitFor(s.listDevices());
    EXPECT_EQ(s.rememberedPath(), fake.adbPath()) << "after listDevices";
    QCoro::waitFor(s.resolveAdbExecutable());
    const qsizetype calls = fake.calls().size();
    EXPECT_EQ(fake.calls().value(0), QByteArrayList{"version"});
    QCoro::waitFor(s.resolveAdbExecutable());
    EXPECT_EQ(fake.calls().size(), calls);
}

TEST_F(AdbServiceTest, WithoutAWorkingAdbTheErrorListsSixOfTheEightCandidates)
{
    // Exit code 1 makes the probe reject even the adb that exists.
    fake.setVersion(1, "cannot bind 'tcp:5037'\n");
    const QString sdk = fake.sdkFolder();
    // Three SDK roots, each with adb.exe and adb, give six candidates; the two bare names looked
    // up on PATH make eight.
    AdbInspectionService s = service([sdk](const QString& name) {
        if (name == QLatin1String("ANDROID_HOME"))
            return sdk;
        if (name == QLatin1String("ANDROID_SDK_ROOT"))
            return QStringLiteral("/nonexistent/second");
        if (name == QLatin1String("LOCALAPPDATA"))
            return QStringLiteral("/nonexistent/third");
        return QString();
    });
    const QString message = failureOf(s.resolveAdbExecutable());
    const QStringList lines = message.split(u'\n');
    // One line for the code and one for each listed candidate: 1 + 6 = 7.
    ASSERT_EQ(lines.size(), 7) << message.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("adb_not_found"));
    EXPECT_EQ(lines[2], QDir::toNativeSeparators(fake.adbPath()) + QStringLiteral(": cannot bind 'tcp:5037'"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("/nonexistent/second/platform-tools/adb.exe: "))) << lines[3].toStdString();
    EXPECT_TRUE(s.rememberedPath().isEmpty());
    // Nothing was remembered, so the next call probes again.
    fake.setVersion(0);
    EXPECT_EQ(QCoro::waitFor(s.resolveAdbExecutable()), fake.adbPath());
}

TEST_F(AdbServiceTest, ATimedOutScriptFailsAndLeavesNoChildBehind)
{
    fake.setDevices("List of devices attached\nR58 device\n");
    // The last argument keeps the shell command running far longer than the 300 ms allowed below.
    fake.setShell("__KRV_GETPROP__\n", 0, {}, 30'000);
    AdbInspectionService s = service();
    s.setScriptTimeout(300ms);
    EXPECT_EQ(failureOf(s.inspect(kInEnglish, {})), QStringLiteral("adb_timeout"));
    const pid_t pid = fake.read(QStringLiteral("shell.pid")).toInt();
    // A missing pid file reads as 0, and kill(0, 0) would ask about the test's own process group
    // and succeed, so stop here.
    ASSERT_GT(pid, 0);
    // Reaped, not merely killed: no process (not even a zombie) keeps the id.
    EXPECT_EQ(::kill(pid, 0), -1);
    // kill also returns -1 for a process it may not signal (EPERM); only ESRCH says that nothing
    // has this id.
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(AdbServiceTest, ANonZeroExitWithOutputStillGivesAReport)
{
    fake.setDevices("List of devices attached\nR58 device\n");
    // The same kind of exit is a failure in the ScanFailure rows, where the shell printed nothing;
    // output is what makes the difference.
    fake.setShell(recordedPhone(), 1, "/system/bin/sh: cmd: inaccessible or not found\n");
    AdbInspectionService s = service();
    const DeviceInspectionReport report = QCoro::waitFor(s.inspect(kInEnglish, {}));
    ASSERT_FALSE(report.sections.empty());
    EXPECT_EQ(report.sections.front().items[0].value, QStringLiteral("samsung"));
}

struct ScanFailureCase
{
    const char* name;
    QByteArray devices;
    int exitCode;
    QByteArray error;
    const char* expected;
};

class ScanFailure : public AdbServiceTest, public ::testing::WithParamInterface<ScanFailureCase> {};

TEST_P(ScanFailure, NamesWhatWentWrong)
{
    fake.setDevices(GetParam().devices);
    // In the rows without an authorised device the scan ends before the shell is started, so this
    // answer plays no part.
    fake.setShell({}, GetParam().exitCode, GetParam().error);
    AdbInspectionService s = service();
    EXPECT_EQ(failureOf(s.inspect(kInEnglish, {})), QString::fromUtf8(GetParam().expected));
}

// Error text comes before the general code and is trimmed, so "  error: closed\n" gives "error:
// closed"; without any, adb_scan_failed is the message. The last two device lists have no header
// line, and their device is still found. The row names end up in the test names, where GoogleTest
// takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, ScanFailure, ::testing::Values(
    ScanFailureCase{"OnlyUnauthorized", "List of devices attached\nR58 unauthorized usb:1-1\n", 0, {}, "adb_no_authorized_device"},
    ScanFailureCase{"NoDevices", "List of devices attached\n\n", 0, {}, "adb_no_authorized_device"},
    ScanFailureCase{"ErrorText", "R58 device\n", 255, "  error: closed\n", "error: closed"},
    ScanFailureCase{"NoErrorText", "R58 device\n", 1, {}, "adb_scan_failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdbServiceTest, AFailedDeviceListGivesItsErrorTextOrItsCode)
{
    fake.setDevices({}, 1, "* daemon not running\n");
    AdbInspectionService s = service();
    EXPECT_EQ(failureOf(s.listDevices()), QStringLiteral("* daemon not running"));
    fake.setDevices({}, 1);
    EXPECT_EQ(failureOf(s.listDevices()), QStringLiteral("adb_devices_failed"));
    // With only an unauthorised phone no script is sent.
    fake.setDevices("R58 unauthorized\n");
    // Any argument file found below can then only come from the call that follows.
    fake.remove(QStringLiteral("shell.args"));
    failureOf(s.inspect(kInEnglish, {}));
    EXPECT_TRUE(fake.read(QStringLiteral("shell.args")).isEmpty());
}

TEST_F(AdbServiceTest, AStreamPastItsCapStopsTheChildAndKeepsWhatWasRead)
{
    QByteArray big;
    while (big.size() < 256 * 1024)
        big += "0123456789\n";
    fake.setShell(big);
    QtChildProcessRunner runner(64 * 1024);
    const QStringList args{QStringLiteral("-s"), QStringLiteral("R58"), QStringLiteral("shell"), QStringLiteral("x")};
    const ChildProcessResult result = QCoro::waitFor(runner.run(fake.adbPath(), args, 20s));
    EXPECT_EQ(result.ending, ChildProcessResult::Ending::OutputCapped);
    // 65536 bytes are 5957 whole lines of 11 bytes and 9 digits more, so the cut falls inside a
    // line and is not moved to a line end.
    EXPECT_EQ(result.standardOutput.size(), 64 * 1024);
    EXPECT_TRUE(result.standardOutput.startsWith(QStringLiteral("0123456789\n")));
}

TEST(ChildProcessRunner, AProgramThatCannotStartSaysWhy)
{
    QtChildProcessRunner runner;
    const ChildProcessResult result = QCoro::waitFor(runner.run(QStringLiteral("/nonexistent/adb"), {}, 5s));
    EXPECT_EQ(result.ending, ChildProcessResult::Ending::FailedToStart);
    // No process ran, so this code is the runner's own; the reason is in the error text.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.error.isEmpty());
}

} // namespace
