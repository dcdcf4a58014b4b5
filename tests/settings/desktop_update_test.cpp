// The desktop updater: the manifest's reader, the release comparison, the labels and the
// checks on addresses and names as tables; the check and the download against the stand-in's
// vendor site (manifest, generated installers) with a real file tree, manual timers and a
// recording installer launcher.
#include "cloud/vendor_client/backend_exchange.h"
#include "platform/installer_launcher.h"
#include "platform/url_opener.h"
#include "settings/update/desktop_update_operations.h"
#include "settings/update/desktop_update_rules.h"
#include "support/named_case.h"
#include "support/operations_fixture.h"
#include "support/required_part.h"
#include "support/loopback_recorder.h"
#include "support/standin_backend.h"

#include <QCoro/QCoroSignal>
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QCryptographicHash>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using nlohmann::ordered_json;

namespace {

// Text that does not parse, or whose top level is not an object, becomes an empty map. A typo in a
// row's JSON therefore looks like a manifest without a Windows entry, not like a parse error.
QVariantMap manifestOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// Stands in for the translator the label functions take: it ignores the first text and returns the
// English one, which the expected labels are written in.
const UpdateTranslate inEnglish = [](const QString&, const QString& en) { return en; };

// --- the manifest's reader -----------------------------------------------------------------------

struct ManifestCase : NamedCase
{
    const char* json;
    bool found;
    // The fields from here on are compared when an entry is found, so rows for rejected manifests
    // leave them at their defaults.
    qint64 build = 0;
    const char* fileName = "";
    const char* sha256 = "";
};
class ManifestReading : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestReading, ReadsTheWindowsEntryOrNone)
{
    const ManifestCase& c = GetParam();
    const std::optional<DesktopUpdateInfo> info = DesktopUpdateInfo::fromManifest(manifestOf(c.json));
    // An ASSERT, because the lines below dereference the result; a row expecting no entry ends at
    // the return.
    ASSERT_EQ(info.has_value(), c.found);
    if (!info)
        return;
    EXPECT_EQ(info->build, c.build);
    EXPECT_EQ(info->fileName, QString::fromUtf8(c.fileName));
    EXPECT_EQ(info->sha256, QString::fromUtf8(c.sha256));
}

// Wraps the pairs of one Windows entry in the surrounding objects. It relies on the compiler
// joining adjacent string literals, so the argument must itself be a literal, written without its
// outer braces.
#define WIN(entry) R"({"platforms":{"windows":{)" entry R"(}}})"
const ManifestCase kManifests[] = {
    {{"NoPlatforms"}, R"({"notesEn":["x"]})", false},
    {{"PlatformsNotAnObject"}, R"({"platforms":[1]})", false},
    {{"NoWindowsEntry"}, R"({"platforms":{"mac":{"version":"1","build":2,"url":"https://a/b.dmg"}}})", false},
    {{"NoVersion"}, WIN(R"("build":46,"url":"https://v.example/Setup.exe")"), false},
    {{"NoUrl"}, WIN(R"("version":"1.4.0","build":46)"), false},
    {{"BuildZero"}, WIN(R"("version":"1.4.0","build":0,"url":"https://v.example/Setup.exe")"), false},
    {{"BuildNegative"}, WIN(R"("version":"1.4.0","build":-3,"url":"https://v.example/Setup.exe")"), false},
    {{"BuildWord"}, WIN(R"("version":"1.4.0","build":"soon","url":"https://v.example/Setup.exe")"), false},
    {{"BuildText"}, WIN(R"("version":"1.4.0","build":"45","url":"https://v.example/d/Setup.exe")"), true, 45, "Setup.exe"},
    {{"BuildReal"}, WIN(R"("version":"1.4.0","build":45.9,"url":"https://v.example/d/Setup.exe")"), true, 45, "Setup.exe"},
    {{"FileNameKeptOverUrl"}, WIN(R"("version":"1","build":45,"url":"https://v.example/d/Other.exe","fileName":" Mine.exe ")"),
     true, 45, "Mine.exe"},
    {{"DigestLowerCased"}, WIN(R"("version":"1","build":45,"url":"https://v.example/S.exe","sha256":" ABCDEF01 ")"), true, 45,
     "S.exe", "abcdef01"},
};
#undef WIN
INSTANTIATE_TEST_SUITE_P(Manifests, ManifestReading, ::testing::ValuesIn(kManifests), CaseName());

TEST(DesktopUpdateManifest, NotesKeepTheirOrderDropBlanksAndReadNullAsText)
{
    // The four Arabic notes shrink to three: the blank one goes, null turns into the text "null"
    // and the number 3 into "3". English notes given as a string instead of a list read as no
    // notes and do not reject the release. Notes and date sit beside platforms, not inside the
    // Windows entry.
    const auto info = DesktopUpdateInfo::fromManifest(manifestOf(
        R"({"platforms":{"windows":{"version":"2","build":5,"url":"https://v.example/S.exe"}},
            "notesAr":[" أ ", "", null, 3],"notesEn":"not a list","publishedAt":" 2026-12-01 "})"));
    ASSERT_TRUE(info);
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ(info->notesAr, (QStringList{QStringLiteral("أ"), QStringLiteral("null"), QStringLiteral("3")}));
    EXPECT_TRUE(info->notesEn.isEmpty());
    EXPECT_EQ(info->publishedAt, QStringLiteral("2026-12-01"));
}

// --- the release comparison ---------------------------------------------------------------------

struct VersionCase : NamedCase
{
    const char* a;
    const char* b;
    // Compared exactly, so the function has to answer -1, 0 or 1 and not just a value of the right
    // sign.
    int expected;
};
class VersionComparison : public ::testing::TestWithParam<VersionCase> {};
TEST_P(VersionComparison, ComparesRunsOfDigits)
{
    EXPECT_EQ(DesktopUpdateInfo::compareVersions(QString::fromUtf8(GetParam().a), QString::fromUtf8(GetParam().b)),
              GetParam().expected);
}
// Runs of digits are compared as numbers, which puts 10 after 9 where a text comparison would not.
// Other characters merely separate runs: "2.0-beta3" reads as 2, 0, 3 and equals 2.0.3. A part
// absent on one side counts as 0, and so does a run too long for the integer type, as the
// twenty-digit row shows.
INSTANTIATE_TEST_SUITE_P(Versions, VersionComparison, ::testing::Values(
    VersionCase{{"TenAfterNine"}, "1.2.10", "1.2.9", 1},
    VersionCase{{"MissingPartIsZero"}, "1.2", "1.2.0", 0},
    VersionCase{{"Lower"}, "1.2.0", "1.3", -1},
    VersionCase{{"BetaReadsItsDigits"}, "2.0-beta3", "2.0.3", 0},
    VersionCase{{"NoDigitsEqualsZeros"}, "beta", "0.0", 0},
    VersionCase{{"HugePartIsZero"}, "99999999999999999999", "0", 0}),
    CaseName());

struct NewerCase : NamedCase
{
    qint64 build;
    const char* version;
    qint64 installedBuild;
    const char* installedVersion;
    bool newer;
};
class NewerRelease : public ::testing::TestWithParam<NewerCase> {};
TEST_P(NewerRelease, BuildFirstThenVersion)
{
    DesktopUpdateInfo info;
    info.build = GetParam().build;
    info.version = QString::fromUtf8(GetParam().version);
    EXPECT_EQ(info.isNewerThan(GetParam().installedBuild, QString::fromUtf8(GetParam().installedVersion)), GetParam().newer);
}
// The version is consulted when the builds are equal. Build 46 of 1.0.0 is newer than build 45 of
// 9.9.9, and build 45 of 9.0.0 is not newer than build 46 of 1.0.0. At equal builds 1.2.10 beats
// 1.2.9, while 1.2 and 1.2.0 tie and offer nothing.
INSTANTIATE_TEST_SUITE_P(Releases, NewerRelease, ::testing::Values(
    NewerCase{{"HigherBuildWins"}, 46, "1.0.0", 45, "9.9.9", true},
    NewerCase{{"LowerBuildNeverNewer"}, 45, "9.0.0", 46, "1.0.0", false},
    NewerCase{{"EqualBuildHigherVersion"}, 45, "1.2.10", 45, "1.2.9", true},
    NewerCase{{"EqualBuildEqualVersion"}, 45, "1.2", 45, "1.2.0", false}),
    CaseName());

TEST(DesktopUpdateRelease, BlankOrWordBuildNumberCountsAsZero)
{
    // An installation without a usable build number counts as build 0. Since a manifest's build
    // must be above zero, a release that reads correctly then counts as newer whatever the
    // versions say.
    EXPECT_EQ(installedBuildNumber(QString()), 0);
    EXPECT_EQ(installedBuildNumber(QStringLiteral("dev")), 0);
    EXPECT_EQ(installedBuildNumber(QStringLiteral(" 12 ")), 12);
}

// --- labels ----------------------------------------------------------------------------------------

struct SizeCase : NamedCase
{
    qint64 bytes;
    const char* label;
};
class SizeLabel : public ::testing::TestWithParam<SizeCase> {};
TEST_P(SizeLabel, WritesMegabytes)
{
    EXPECT_EQ(desktopUpdateBytesLabel(GetParam().bytes), QString::fromUtf8(GetParam().label));
}
// A megabyte is 1,048,576 bytes here, so 5,242,880 gives 5.0. Ten megabytes is written without a
// decimal, and 10,380,902 bytes, just under 9.9 megabytes, still shows one. Zero gives an empty
// label, while a small size such as 1000 bytes rounds to 0.0 MB.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeLabel, ::testing::Values(
    SizeCase{{"Zero"}, 0, ""}, SizeCase{{"Five"}, 5242880, "5.0 MB"}, SizeCase{{"NineNine"}, 10380902, "9.9 MB"},
    SizeCase{{"Ten"}, 10485760, "10 MB"}, SizeCase{{"Thousand"}, 1000, "0.0 MB"}),
    CaseName());

struct ProgressCase : NamedCase
{
    qint64 received;
    // Zero stands for an unknown total, for which no percentage can be worked out.
    qint64 total;
    const char* label;
};
class ProgressLabel : public ::testing::TestWithParam<ProgressCase> {};
TEST_P(ProgressLabel, SaysHowFarTheDownloadIs)
{
    EXPECT_EQ(desktopUpdateDownloadProgressLabel(GetParam().received, GetParam().total, inEnglish),
              QString::fromUtf8(GetParam().label));
}
// 1,048,576 of 10,485,760 bytes is 10%. With nothing received the label is the bare percentage
// without sizes. Receiving more than the total is capped, so 20,000,000 bytes still read as 100%
// and 10 MB, never as more than the whole.
INSTANTIATE_TEST_SUITE_P(Progress, ProgressLabel, ::testing::Values(
    ProgressCase{{"UnknownTotal"}, 500, 0, "Starting download..."},
    ProgressCase{{"Nothing"}, 0, 10485760, "0%"},
    ProgressCase{{"Tenth"}, 1048576, 10485760, "10% • 1.0 MB / 10 MB"},
    ProgressCase{{"MoreThanTotal"}, 20000000, 10485760, "100% • 10 MB / 10 MB"}),
    CaseName());

struct StatusCase : NamedCase
{
    const char* status;
    const char* label;
    const char* colour;
};
class StatusWords : public ::testing::TestWithParam<StatusCase> {};
TEST_P(StatusWords, NameAndColourTheState)
{
    EXPECT_EQ(desktopUpdateStatusLabel(QString::fromUtf8(GetParam().status), inEnglish), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(desktopUpdateStatusColor(QString::fromUtf8(GetParam().status)), QString::fromUtf8(GetParam().colour));
}
// The last row checks the fallback: a state the functions do not know, here "paused", gets the
// wording and colour of an update that has not been checked.
INSTANTIATE_TEST_SUITE_P(States, StatusWords, ::testing::Values(
    StatusCase{{"UpToDate"}, "up_to_date", "You are on the latest version", "#16A34A"},
    StatusCase{{"Available"}, "available", "A new update is available", "#10B981"},
    StatusCase{{"Failed"}, "failed", "Could not check or download", "#DC2626"},
    StatusCase{{"Downloading"}, "downloading", "Downloading update...", "#2563EB"},
    StatusCase{{"Other"}, "paused", "Not checked yet", "#8B92A5"}),
    CaseName());

// --- what a manifest may name ---------------------------------------------------------------------

struct AddressCase : NamedCase
{
    const char* url;
    bool trusted;
};
class UpdateAddress : public ::testing::TestWithParam<AddressCase> {};
TEST_P(UpdateAddress, HttpsOrLoopbackHttpOnly)
{
    EXPECT_EQ(isTrustedUpdateAddress(QUrl(QString::fromUtf8(GetParam().url))), GetParam().trusted);
}
INSTANTIATE_TEST_SUITE_P(Addresses, UpdateAddress, ::testing::Values(
    AddressCase{{"Https"}, "https://korvanta.app/downloads/desktop/S.exe", true},
    AddressCase{{"LoopbackHttp"}, "http://127.0.0.1:8080/S.exe", true},
    AddressCase{{"LocalhostHttp"}, "http://localhost/S.exe", true},
    AddressCase{{"RemoteHttp"}, "http://korvanta.app/S.exe", false},
    AddressCase{{"Ftp"}, "ftp://korvanta.app/S.exe", false},
    AddressCase{{"File"}, "file:///tmp/S.exe", false}),
    CaseName());

struct NameCase : NamedCase
{
    const char* fileName;
    const char* url;
    const char* expected;  // nullptr: refused
};
class InstallerName : public ::testing::TestWithParam<NameCase> {};
TEST_P(InstallerName, TakesAPlainLastSegmentOnly)
{
    DesktopUpdateInfo info;
    info.fileName = QString::fromUtf8(GetParam().fileName);
    info.url = QString::fromUtf8(GetParam().url);
    // A refusal is an exception and not an empty name, so a caller cannot go on and build a path
    // from it by mistake.
    if (!GetParam().expected) {
        EXPECT_THROW(desktopUpdateInstallerName(info), DesktopUpdateError);
        return;
    }
    EXPECT_EQ(desktopUpdateInstallerName(info), QString::fromUtf8(GetParam().expected));
}
// Both slash kinds end a folder, so a/b\c\Setup_2.exe becomes Setup_2.exe on any platform. The
// extension must be .exe or .msi, in any case, at the very end and after a real name:
// Setup.exe.lnk and .exe alone are refused. A colon is refused because NTFS reads what follows it
// as a stream name. With "folder/" the last segment is empty and the url offers none either, so
// that is refused as well. A name taken from the url passes the same tests.
INSTANTIATE_TEST_SUITE_P(Names, InstallerName, ::testing::Values(
    NameCase{{"Plain"}, "KorvantaSetup-1.4.0.exe", "", "KorvantaSetup-1.4.0.exe"},
    NameCase{{"FoldersDropped"}, "a/b\\c\\Setup_2.exe", "", "Setup_2.exe"},
    NameCase{{"FromUrl"}, "", "https://v.example/d/Setup.exe", "Setup.exe"},
    NameCase{{"DotDot"}, "..", "", nullptr},
    NameCase{{"DotsOnly"}, "...", "", nullptr},
    NameCase{{"Stream"}, "Setup.exe:evil", "", nullptr},
    NameCase{{"Control"}, "Set\nup.exe", "", nullptr},
    NameCase{{"TrailingSlash"}, "folder/", "https://v.example/", nullptr},
    NameCase{{"MsiAnyCase"}, "Korvanta.MSI", "", "Korvanta.MSI"},
    NameCase{{"Script"}, "setup.bat", "", nullptr},
    NameCase{{"ScriptFromUrl"}, "", "https://v.example/d/setup.cmd", nullptr},
    NameCase{{"ScreenSaver"}, "Setup.scr", "", nullptr},
    NameCase{{"ExeInTheMiddle"}, "Setup.exe.lnk", "", nullptr},
    NameCase{{"NoName"}, ".exe", "", nullptr}),
    CaseName());

TEST(InstallerLauncherArguments, SilentRunUsesTheSixSwitchesAndTheLog)
{
    // The log argument comes last, and the silent-run tests below depend on that when they read
    // the path back from the end of the list.
    EXPECT_EQ(InstallerLauncher::silentArguments(QStringLiteral("C:/Temp/KorvantaZodeUpdate-5.log")),
              (QStringList{"/SP-", "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS",
                           "/RESTARTAPPLICATIONS", "/LOG=C:/Temp/KorvantaZodeUpdate-5.log"}));
}

TEST(InstallerLauncherArguments, ThisPlatformStartsNothing)
{
    const std::unique_ptr<InstallerLauncher> launcher = makeSystemInstallerLauncher();
#if defined(Q_OS_WIN)
    // On Windows the launcher is merely asked whether it can start installers; opening one here
    // would run a program.
    EXPECT_TRUE(launcher->startsInstallers());
#else
    EXPECT_FALSE(launcher->startsInstallers());
    // The program exists, so the two refusals below come from the platform's launcher and not from
    // a file that could not be found.
    const HeldInstaller program(QStringLiteral("/bin/true"));
    EXPECT_THROW(launcher->open(program), InstallerLauncher::Refused);
    EXPECT_THROW(launcher->runSilently(program, QStringLiteral("/tmp/x.log")), InstallerLauncher::Refused);
#endif
}

// --- against the stand-in's vendor site -----------------------------------------------------------

class DesktopUpdateFlow : public OperationsFixture<DesktopUpdateOperations>
{
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        KORVANTA_RESET_STANDIN(m_backend);
        ops().setVendorSiteBase(m_backend->origin());
        ops().setInstalledRelease(QStringLiteral("1.3.0"), QStringLiteral("40"));
        ops().setInstallerLauncher(&launcher);
        ops().setUrlOpener(&opener);
        useFolders(path(QStringLiteral("Downloads")));
        QDir().mkpath(path(QStringLiteral("Downloads")));
    }

    void useFolders(const QString& downloads)
    {
        // The order is downloads, application support, temporary folder. Each is passed as a
        // function, so the updater asks for the path when it needs it, and downloads is captured
        // by value because the argument is gone by then.
        ops().setBaseFolders([downloads] { return downloads; }, [this] { return path(QStringLiteral("support")); },
                             [this] { return path(QStringLiteral("tmp")); });
    }
    // Configures the vendor site; returns the digest of the installer it now serves.
    std::string configure(const ordered_json& body)
    {
        const StandinBackend::RawReply reply = m_backend->exchange(
            "POST", QStringLiteral("/__control/vendor_site"), "application/json", QByteArray::fromStdString(body.dump()));
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        // A reply without a digest gives an empty string here instead of an exception.
        return reply.json().value("sha256", std::string());
    }
    ordered_json siteState()
    {
        return m_backend->exchange("GET", QStringLiteral("/__control/vendor_site"), {}, std::nullopt).json();
    }
    // Blocks until the check has ended. With feedback the user asked for it and is told the
    // outcome; without it the check runs in the background.
    std::optional<DesktopUpdateInfo> check(bool feedback) { return waitForReply(ops().checkForDesktopUpdate(feedback)); }
    // True runs the installer silently and detached, false opens it for the user to click through.
    void download(bool internally) { QCoro::waitFor(ops().downloadAndOpenDesktopUpdate(internally)); }
    QString updateFolder(const QString& base) const { return QDir(base).filePath(QStringLiteral("Korvanta Updates")); }
    QStringList filesIn(const QString& folder) const
    {
        // Hidden files are listed so that a leftover partial download would be seen. A folder that
        // does not exist also gives an empty list, so tests that must prove no folder was made
        // check for its existence separately.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Runs the event loop until `done` holds (each turn awaits a real event of the download).
    template <class Done>
    bool awaitUntil(Done done)
    {
        // The spy is connected before the condition is first tested, so progress made during a
        // turn is noticed. A turn waits at most two seconds, which bounds the loop at 200 turns,
        // and the condition is tested once more at the end because the last turn may have
        // fulfilled it.
        QSignalSpy progress(ops().download(), &DesktopUpdateDownload::progressChanged);
        for (int turn = 0; turn < 200 && !done(); ++turn)
            progress.wait(2000);
        return done();
    }

    StandinBackend* m_backend = nullptr;
    RecordingInstallerLauncher launcher;
    RecordingUrlOpener opener;
};

TEST_F(DesktopUpdateFlow, NewerReleaseIsFoundAndAnnouncedOncePerRunWithoutFeedback)
{
    // Without feedback the first find is still announced, as the message checks below show.
    const std::optional<DesktopUpdateInfo> found = check(false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, QStringLiteral("9.9.0"));
    EXPECT_EQ(found->build, 9999);
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("available"));
    EXPECT_EQ(lastSnack(), QStringLiteral("A new desktop version is available: 9.9.0+9999"));
    EXPECT_EQ(ops().tileSummary(), QStringLiteral("Available: 9.9.0+9999"));
    snacks->clear();
    // The second background check still returns the release; just the announcement is dropped. The
    // third, with feedback, shows it again because the user asked.
    ASSERT_TRUE(check(false));
    EXPECT_TRUE(snacks->isEmpty()) << "the background check announces a release once per run";
    ASSERT_TRUE(check(true));
    EXPECT_EQ(lastSnack(), QStringLiteral("A new desktop version is available: 9.9.0+9999"));
}

struct CheckFailureCase : NamedCase
{
    const char* control;  // the vendor site's configuration, JSON
    const char* message;
};
class DesktopUpdateCheckFailure : public DesktopUpdateFlow, public ::testing::WithParamInterface<CheckFailureCase> {};

TEST_P(DesktopUpdateCheckFailure, FailsKeepingTheFoundRelease)
{
    // This first check must succeed, otherwise there would be no earlier release for the failure
    // to keep.
    ASSERT_TRUE(check(true));
    configure(ordered_json::parse(GetParam().control));
    // The failed check itself returns nothing, while the release found before stays readable
    // through desktopUpdateInfo().
    EXPECT_FALSE(check(true));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not check for updates: ") + QString::fromUtf8(GetParam().message));
    ASSERT_TRUE(ops().desktopUpdateInfo()) << "a failed check keeps the release found before";
    EXPECT_FALSE(ops().isCheckingDesktopUpdate());
}
// Status 304 counts as a failure like any unexpected answer, because no manifest comes with it. An
// array where the object belongs is reported as an invalid manifest. The last row's manifest is
// well formed, but its installer address is plain http on a remote host, and that is refused
// during the check, before a download can be requested.
INSTANTIATE_TEST_SUITE_P(Failures, DesktopUpdateCheckFailure, ::testing::Values(
    CheckFailureCase{{"NotModified"}, R"({"manifestStatus":304})", "Bad state: desktop_update_http_304"},
    CheckFailureCase{{"NotAnObject"}, R"({"manifest":[1,2]})", "Bad state: desktop_update_manifest_invalid"},
    CheckFailureCase{{"InstallerOverRemoteHttp"},
                     R"({"windows":{"url":"http://downloads.example/KorvantaSetup.exe"}})",
                     "Bad state: desktop_update_url_invalid"}),
    CaseName());

TEST_F(DesktopUpdateFlow, NoWindowsEntryOrNothingNewerIsUpToDate)
{
    // A manifest that serves another platform is a normal answer and not an error, so the state is
    // up to date and just the message differs from the case below.
    configure({{"manifest", {{"platforms", {{"mac", {{"version", "9"}}}}}}}});
    EXPECT_FALSE(check(true));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("up_to_date"));
    EXPECT_EQ(lastSnack(), QStringLiteral("No update is available for this platform right now."));

    // Brings the default manifest back; with the installed release set to the same version and
    // build, the comparison then finds nothing newer.
    m_backend->reset();
    ops().setInstalledRelease(QStringLiteral("9.9.0"), QStringLiteral("9999"));
    EXPECT_FALSE(check(true));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("up_to_date"));
    EXPECT_EQ(lastSnack(), QStringLiteral("You are on the latest version."));
    EXPECT_EQ(ops().tileSummary(), QStringLiteral("You are on the latest version"));
}

TEST_F(DesktopUpdateFlow, SecondCheckWhileOneRunsReturnsAtOnce)
{
    // The task is kept without waiting. A QCoro task runs at once up to its first suspension,
    // which is why the checking flag can be read before the event loop turns.
    auto first = ops().checkForDesktopUpdate(false);
    ASSERT_TRUE(ops().isCheckingDesktopUpdate());
    // The second call ends without a result and leaves the state at "checking", even though it
    // asked for feedback. The first then completes as if nothing had happened.
    EXPECT_FALSE(waitForReply(ops().checkForDesktopUpdate(true)));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("checking"));
    EXPECT_TRUE(waitForReply(std::move(first)));
}

// Gone while its check is out: the manifest that arrives afterwards announces nothing.
TEST_F(DesktopUpdateFlow, DestroyedWhileItsCheckIsOutTheAnswerTouchesNothing)
{
    auto pending = ops().checkForDesktopUpdate(true);
    // The static instance is cleared before the object is deleted, so it is not left pointing at
    // freed memory.
    DesktopUpdateOperations::setQmlInstance(nullptr);
    // From here the coroutine outlives its object. On resuming it has to notice that before it
    // reads a member, and it must still complete, or the wait below would not return.
    operations.reset();
    // The wait ends only once the manifest has come back.
    EXPECT_FALSE(waitForReply(std::move(pending)));
    EXPECT_TRUE(snacks->isEmpty());
}

// Gone while its installer streams in: the bytes that still arrive afterwards touch nothing
// of it, and nothing is started.
TEST_F(DesktopUpdateFlow, DestroyedWhileItsDownloadRunsTheRestOfTheBodyTouchesNothing)
{
    // 24 MiB is large enough that the body is still streaming when the first bytes have been
    // counted, which is the moment the object is destroyed.
    configure({{"installer", {{"sizeBytes", 24 * 1024 * 1024}}}});
    ASSERT_TRUE(check(false));
    // The check has just announced the release; without this the final test for no messages would
    // fail on that announcement.
    snacks->clear();
    auto running = ops().downloadAndOpenDesktopUpdate(false);
    ASSERT_TRUE(awaitUntil([this] { return ops().download()->downloadedBytes() > 0; }));
    DesktopUpdateOperations::setQmlInstance(nullptr);
    operations.reset();
    QCoro::waitFor(std::move(running));
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_TRUE(snacks->isEmpty()) << lastSnack().toStdString();
}

TEST_F(DesktopUpdateFlow, PlainHttpVendorSiteIsRefusedBeforeAnyRequest)
{
    ops().setVendorSiteBase(QStringLiteral("http://korvanta.app"));
    EXPECT_FALSE(check(true));
    // The code is the one for an invalid address and not a network error, which shows that the
    // site's own address passes through the same rule as the installer's.
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not check for updates: Bad state: desktop_update_url_invalid"));
}

TEST_F(DesktopUpdateFlow, StartUpCheckRunsOnlyWhereInstallersCanStart)
{
    // Hooks the updater to the end of startup. The hook is then fired twice, first with a launcher
    // that cannot start installers and then with one that can.
    ops().joinStartup();
    launcher.installs = false;
    workshop().hooks().startupFinished.notify();
    EXPECT_FALSE(ops().isCheckingDesktopUpdate());
    // The state is still empty, so the first notification did not even begin a check.
    EXPECT_EQ(ops().desktopUpdateStatus(), QString());

    launcher.installs = true;
    workshop().hooks().startupFinished.notify();
    ASSERT_TRUE(ops().isCheckingDesktopUpdate());
    // The spy is connected after the check has begun, so the first change it can see is the flag
    // going back to false at the end.
    QSignalSpy done(&ops(), &DesktopUpdateOperations::isCheckingDesktopUpdateChanged);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("available"));
}

struct DigestCase : NamedCase
{
    const char* sha256;  // the site's keyword: right, upper, wrong, none
    // False covers a digest that is wrong and one that is absent: a manifest without a digest does
    // not get its installer started.
    bool verified;
};
class DesktopUpdateDigest : public DesktopUpdateFlow, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(DesktopUpdateDigest, OnlyTheVerifiedInstallerIsMovedAndStarted)
{
    configure({{"windows", {{"sha256", GetParam().sha256}}}});
    ASSERT_TRUE(check(false));
    download(false);
    // Both outcomes look into the same folder, so the failing rows prove that nothing was left
    // where the good installer would have landed.
    const QString folder = updateFolder(path(QStringLiteral("Downloads")));
    const QString installer = QDir(folder).filePath(QStringLiteral("KorvantaSetup-9.9.0.exe"));
    EXPECT_FALSE(ops().download()->running());
    if (GetParam().verified) {
        EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("downloaded"));
        // The list holds exactly the final name, so the file the bytes were first written to is
        // gone as well.
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("KorvantaSetup-9.9.0.exe")});
        ASSERT_EQ(launcher.starts.size(), 1);
        EXPECT_EQ(launcher.starts.at(0).installer, installer);
        EXPECT_TRUE(launcher.starts.at(0).arguments.isEmpty());
        // Opening the installer for the user passes no arguments and does not detach it, unlike
        // the silent run tested further down.
        EXPECT_FALSE(launcher.starts.at(0).detached);
        // Compares the file on disk with the digest the site computed for what it served,
        // independently of the updater's own verification.
        EXPECT_EQ(QString::fromStdString(siteState().value("sha256", std::string())), sha256OfFile(installer));
        EXPECT_EQ(ops().download()->progress(), 1.0);
        EXPECT_EQ(lastSnack(), QStringLiteral("The update was downloaded and the installer was opened."));
    } else {
        EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
        EXPECT_TRUE(filesIn(folder).isEmpty()) << "no partial file and no installer stay";
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_checksum_mismatch"));
    }
    ASSERT_TRUE(ops().desktopUpdateInfo()) << "a download never changes the found release";
}
// The upper-case row passes because the manifest's reader lower-cases the digest.
INSTANTIATE_TEST_SUITE_P(Digests, DesktopUpdateDigest, ::testing::Values(
    DigestCase{{"Right"}, "right", true}, DigestCase{{"UpperCase"}, "upper", true},
    DigestCase{{"Wrong"}, "wrong", false}, DigestCase{{"None"}, "none", false}),
    CaseName());

struct LengthCase : NamedCase
{
    qint64 manifestSize;
    qint64 expectedTotal;  // what the progress counts against while the body arrives
};
class DesktopUpdateWithoutLength : public DesktopUpdateFlow, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(DesktopUpdateWithoutLength, CountsAgainstTheManifestSizeOrRunsWithoutAValue)
{
    // The response carries no Content-Length and its body is 3 MiB, so the manifest's size is the
    // one total the updater can know while bytes arrive.
    configure({{"installer", {{"contentLength", false}, {"sizeBytes", 3 * 1024 * 1024}}},
               {"windows", {{"sizeBytes", GetParam().manifestSize}}}});
    ASSERT_TRUE(check(false));
    QList<qint64> totals;
    QStringList labels;
    QObject::connect(ops().download(), &DesktopUpdateDownload::progressChanged, &ops(), [&] {
        // Samples are taken while the download runs, because expectedTotal describes that time and
        // not the state left when it has ended.
        if (ops().download()->running()) {
            totals << ops().download()->totalBytes();
            labels << ops().download()->progressLabel();
        }
    });
    download(false);
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("downloaded"));
    // Without this the loop below would pass on an empty list, having checked nothing.
    ASSERT_FALSE(totals.isEmpty());
    for (qint64 total : totals)
        EXPECT_EQ(total, GetParam().expectedTotal);
    // With total 0 the label has no percentage to show and keeps the starting text, even though
    // bytes are being counted.
    if (GetParam().expectedTotal == 0) {
        for (const QString& label : labels)
            EXPECT_EQ(label, QStringLiteral("Starting download..."));
        EXPECT_EQ(ops().download()->downloadedBytes(), 3 * 1024 * 1024) << "the running count at the end";
    } else {
        // The site sends 3,145,728 bytes while the manifest says 10,485,760. The digest matches,
        // so the download succeeds, and its final count is set to the expected total and not left
        // at the bytes received.
        EXPECT_EQ(ops().download()->downloadedBytes(), GetParam().expectedTotal);
    }
}
INSTANTIATE_TEST_SUITE_P(Sizes, DesktopUpdateWithoutLength, ::testing::Values(
    LengthCase{{"ManifestSizeZero"}, 0, 0}, LengthCase{{"ManifestSizeTenMegabytes"}, 10485760, 10485760}),
    CaseName());

TEST_F(DesktopUpdateFlow, FileNameWithFoldersLandsInTheUpdateFolderUnderItsLastSegment)
{
    // The name mixes both slash kinds with steps upwards; its last segment alone may be used.
    configure({{"windows", {{"fileName", "../../nested\\dir/KorvantaSetup.exe"}}}});
    ASSERT_TRUE(check(false));
    download(false);
    EXPECT_EQ(filesIn(updateFolder(path(QStringLiteral("Downloads")))), QStringList{QStringLiteral("KorvantaSetup.exe")});
    // From Downloads/Korvanta Updates the leading ../../ leads to the test's root folder, so an
    // installer must not turn up there.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("KorvantaSetup.exe"))));
}

TEST_F(DesktopUpdateFlow, UnsafeFileNameWritesNothing)
{
    configure({{"windows", {{"fileName", "Setup.exe:payload"}}}});
    // The check succeeds: a bad file name is found when the download is requested, not when the
    // manifest is read.
    ASSERT_TRUE(check(false));
    download(false);
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_file_name_invalid"));
    // Not even the update folder exists, so the name is judged before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(updateFolder(path(QStringLiteral("Downloads")))));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(DesktopUpdateFlow, FileWhereDownloadsShouldBeFallsBackToApplicationSupport)
{
    // A regular file occupies the path, so no folder can be created beneath it and the updater has
    // to move on to its next base folder.
    QFile blocker(path(QStringLiteral("NotAFolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    useFolders(path(QStringLiteral("NotAFolder")));
    ASSERT_TRUE(check(false));
    download(false);
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("downloaded"));
    EXPECT_EQ(filesIn(updateFolder(path(QStringLiteral("support")))), QStringList{QStringLiteral("KorvantaSetup-9.9.0.exe")});
}

TEST_F(DesktopUpdateFlow, NoWritableFolderFailsWithItsCode)
{
    // One provider is unset and two return an empty path; both forms must count as having no
    // folder. The check still works, because it writes no installer.
    ops().setBaseFolders({}, [] { return QString(); }, [] { return QString(); });
    ASSERT_TRUE(check(false));
    download(false);
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_no_writable_directory"));
}

TEST_F(DesktopUpdateFlow, InstallerStatusOutsideSuccessFailsWithItsStatus)
{
    configure({{"installer", {{"status", 404}}}});
    ASSERT_TRUE(check(false));
    download(false);
    // The HTTP status becomes part of the code, so the message tells a missing installer from a
    // broken manifest.
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_download_404"));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(DesktopUpdateFlow, OnePressChecksDownloadsAndStartsTheSilentInstaller)
{
    // The clock is fixed because the log's name contains the time in milliseconds, which the
    // pattern below spells out.
    clock.set(1765987200000);
    // No check comes before this call: one press has to look for the release itself and then go on
    // to download and start it.
    download(true);
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("downloaded"));
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_TRUE(launcher.starts.at(0).detached);
    const QStringList arguments = launcher.starts.at(0).arguments;
    ASSERT_FALSE(arguments.isEmpty());
    // Cuts the five characters of "/LOG=" off the last argument, leaving the bare path.
    const QString log = arguments.last().mid(int(std::char_traits<char>::length("/LOG=")));
    EXPECT_EQ(QFileInfo(log).absolutePath(), QFileInfo(path(QStringLiteral("tmp"))).absoluteFilePath());
    // After the time come eight hexadecimal digits that change from run to run, so a pattern is
    // needed here instead of a fixed name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KorvantaZodeUpdate-1765987200000-[0-9a-f]{8}\\.log$"))
                    .match(QFileInfo(log).fileName())
                    .hasMatch())
        << log.toStdString();
    // The list is rebuilt from the path just read, so any missing, extra or reordered switch makes
    // the two differ.
    EXPECT_EQ(arguments, InstallerLauncher::silentArguments(log));
    EXPECT_EQ(lastSnack(), QStringLiteral("The update is installing in the background. Windows may show a permissions "
                                          "prompt and the app will close during the update."));
}

TEST_F(DesktopUpdateFlow, OnePressWithNothingNewerDownloadsNothing)
{
    // The installed release now equals the one offered, so the built-in check ends the press with
    // its own message and no folder is made.
    ops().setInstalledRelease(QStringLiteral("9.9.0"), QStringLiteral("9999"));
    download(true);
    EXPECT_EQ(lastSnack(), QStringLiteral("You are on the latest version."));
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(updateFolder(path(QStringLiteral("Downloads")))));
}

// A build that starts no installer (Linux) fetches nothing, not even with a release found: both
// buttons say where its updates come from, and no folder, file or state is touched.
TEST_F(DesktopUpdateFlow, BuildThatStartsNoInstallerDownloadsNothing)
{
    // The release is found while installers can still start, so what stops the downloads below is
    // the launcher and not the lack of a release.
    ASSERT_TRUE(check(false));
    launcher.installs = false;
    EXPECT_EQ(ops().tileSummary(), QStringLiteral("Updates for this computer come with its package"));
    for (const bool internally : {true, false}) {
        download(internally);
        EXPECT_EQ(lastSnack(), QStringLiteral("Updates for this computer come with its package"));
    }
    // The state is the one the check left; had a press begun a download, it would read
    // "downloaded" or "failed".
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("available"));
    EXPECT_FALSE(ops().download()->running());
    EXPECT_EQ(ops().download()->downloadedBytes(), 0);
    EXPECT_TRUE(launcher.starts.isEmpty());
    // Each base folder is looked at, since a download could have fallen back from one to the next.
    for (const char* base : {"Downloads", "support", "tmp"})
        EXPECT_FALSE(QFileInfo::exists(updateFolder(path(QString::fromLatin1(base))))) << base;
}

TEST_F(DesktopUpdateFlow, RefusedStartFailsAfterTheDownloadAndKeepsTheInstaller)
{
    // Makes the recording launcher refuse with this text, which then appears in the message
    // without the "Bad state" prefix the updater's own codes carry.
    launcher.refusal = QStringLiteral("failed");
    ASSERT_TRUE(check(false));
    download(false);
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: failed"));
    // The file had already passed verification, so it is kept, in contrast to a checksum mismatch,
    // where the folder ends up empty.
    EXPECT_EQ(filesIn(updateFolder(path(QStringLiteral("Downloads")))), QStringList{QStringLiteral("KorvantaSetup-9.9.0.exe")});
}

TEST_F(DesktopUpdateFlow, EarlierInstallerIsReplacedAfterVerification)
{
    const QString folder = updateFolder(path(QStringLiteral("Downloads")));
    QDir().mkpath(folder);
    QFile old(QDir(folder).filePath(QStringLiteral("KorvantaSetup-9.9.0.exe")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older installer");
    // Closed before the download, because Windows would not let an open file be replaced.
    old.close();
    ASSERT_TRUE(check(false));
    download(false);
    // The old file object still names the same path, so this reads whatever lies there now and
    // compares it with what the site served.
    EXPECT_EQ(sha256OfFile(old.fileName()), QString::fromStdString(siteState().value("sha256", std::string())));
}

TEST_F(DesktopUpdateFlow, StalledBodyFailsAfterSixtySecondsWithoutBytes)
{
    // The site sends 200,000 bytes and then holds the connection without closing it, so the
    // transfer neither finishes nor fails by itself.
    configure({{"installer", {{"holdAfterBytes", 200000}}}});
    ASSERT_TRUE(check(false));
    auto running = ops().downloadAndOpenDesktopUpdate(false);
    ASSERT_TRUE(awaitUntil([this] { return ops().download()->downloadedBytes() >= 200000; }));
    // A check that ends meanwhile leaves the download's state on screen.
    EXPECT_TRUE(check(false));
    // The check must not overwrite the state with "available" while a download is showing its own.
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("downloading"));
    EXPECT_TRUE(ops().download()->running());
    ops().downloadAndOpenDesktopUpdate(false);  // a second request changes nothing
    // The timers are moved by hand, so sixty seconds pass at once. This has to come before the
    // wait below, which would otherwise have nothing to end it.
    timers.advance(DesktopUpdateOperations::kStallTimeoutMs);
    QCoro::waitFor(std::move(running));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_FALSE(ops().download()->running());
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: The download received nothing for 60 seconds"));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(DesktopUpdateFlow, DownloadLinkOpensOnlyWebAddresses)
{
    EXPECT_TRUE(ops().openDownloadPage(QStringLiteral("https://korvanta.app/downloads/desktop/S.exe")));
    EXPECT_FALSE(ops().openDownloadPage(QStringLiteral("file:///C:/Windows/System32/cmd.exe")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not open download link"));
    opener.answer = false;
    EXPECT_FALSE(ops().openDownloadPage(QStringLiteral("https://korvanta.app/")));
    // The file address never reached the opener. The second web address did, although the opener
    // answered false, so two are recorded and the false results have different causes.
    EXPECT_EQ(opener.opened.size(), 2);
}

// --- against a recording server of the test's own ----------------------------------------------

// The updater against a vendor site that answers as a hostile one might: the manifest and the
// installer come from a recording loopback server, so a test can send a body that never ends,
// one larger than announced, a name that is not an installer or a redirect to another host.
class DesktopUpdateAgainstRecorder : public OperationsFixture<DesktopUpdateOperations>
{
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        // Without a listening server the tests have no site to talk to, so the missing part is
        // reported here and not as a confusing failure later.
        if (!site.isListening())
            KORVANTA_REAL_PART_MISSING("the recording server did not start");
        ops().setVendorSiteBase(site.origin());
        ops().setInstalledRelease(QStringLiteral("1.3.0"), QStringLiteral("40"));
        ops().setInstallerLauncher(&launcher);
        ops().setBaseFolders([this] { return path(QStringLiteral("Downloads")); },
                             [this] { return path(QStringLiteral("support")); },
                             [this] { return path(QStringLiteral("tmp")); });
        QDir().mkpath(path(QStringLiteral("Downloads")));
        // Two tests below place an installer here themselves, so the folder has to exist
        // beforehand.
        QDir().mkpath(path(QStringLiteral("tmp")));
        // The script reads manifest and installer when a request comes in, so a test may publish
        // or alter them after this point. Anything but the manifest's path receives the
        // installer's answer.
        site.setScript([this](const LoopbackRecorder::Request& request) {
            if (request.path() == "/downloads/desktop/latest.json")
                return LoopbackRecorder::json(manifest);
            return installer;
        });
    }
    // The manifest names `fileName` at `url` (the site's own when empty), of `sizeBytes`.
    void publish(const QString& fileName, qint64 sizeBytes, const QByteArray& body, const QString& url = QString())
    {
        const QString address = url.isEmpty() ? site.origin() + QStringLiteral("/downloads/desktop/") + fileName : url;
        // The digest is taken from the body given here. A test that wants another obstacle to stop
        // the download thus has a matching digest to begin with.
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
        // In nlohmann's initializer lists a list made up of pairs with text keys becomes an
        // object, which is why the nested braces need no explicit type.
        manifest = QByteArray::fromStdString(
            ordered_json{{"platforms",
                          {{"windows",
                            {{"version", "9.9.0"},
                             {"build", 9999},
                             {"url", address.toStdString()},
                             {"fileName", fileName.toStdString()},
                             {"sha256", digest.toStdString()},
                             {"sizeBytes", sizeBytes}}}}}}
                .dump());
        // Starts from a fresh answer, so a content length or open connection set earlier does not
        // survive. Tests that change those have to do so after calling publish().
        installer = LoopbackRecorder::Answer();
        installer.headers = {{"Content-Type", "application/octet-stream"}};
        installer.body = body;
    }
    int installerRequests() const
    {
        // Counts requests for any path other than the manifest's, so a fetch from an unexpected
        // address is noticed too.
        return int(std::count_if(site.requests().begin(), site.requests().end(), [](const auto& r) {
            return r.path() != "/downloads/desktop/latest.json";
        }));
    }
    QString updateFolder() const { return QDir(path(QStringLiteral("Downloads"))).filePath(QStringLiteral("Korvanta Updates")); }
    QStringList filesInUpdateFolder() const
    {
        return QDir(updateFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    LoopbackRecorder site;
    QByteArray manifest;
    LoopbackRecorder::Answer installer;
    RecordingInstallerLauncher launcher;
};

TEST_F(DesktopUpdateAgainstRecorder, ManifestNamingAScriptFetchesAndStartsNothing)
{
    // The size of 11 is the true length of the body and the digest is right too, so the name alone
    // is left to stop the download.
    publish(QStringLiteral("setup.bat"), 11, "@echo owned");
    ASSERT_TRUE(waitForReply(ops().checkForDesktopUpdate(false)));
    QCoro::waitFor(ops().downloadAndOpenDesktopUpdate(true));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_file_name_invalid"));
    // The name is refused before the installer is asked for, so the body does not come over the
    // network at all.
    EXPECT_EQ(installerRequests(), 0);
    EXPECT_FALSE(QFileInfo::exists(updateFolder()));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

struct OversizeCase : NamedCase
{
    qint64 manifestSize;  // 0: the manifest names none
    qint64 announced;     // the Content-Length sent (-2: none)
    qint64 sent;          // the bytes of the body
};
class OversizedInstaller : public DesktopUpdateAgainstRecorder, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizedInstaller, StopsAtTheManifestSizeOrTheCeiling)
{
    const OversizeCase& c = GetParam();
    publish(QStringLiteral("KorvantaSetup.exe"), c.manifestSize, QByteArray(qsizetype(c.sent), 'x'));
    // Set after publish(), which replaces the whole answer. An announced length can thereby differ
    // from the bytes that follow.
    installer.contentLength = c.announced;
    ASSERT_TRUE(waitForReply(ops().checkForDesktopUpdate(false)));
    QCoro::waitFor(ops().downloadAndOpenDesktopUpdate(false));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: Bad state: desktop_update_too_large"));
    // Bytes past the limit are not counted either, so the progress cannot exceed the manifest's
    // size or, where it names none, the ceiling.
    EXPECT_LE(ops().download()->downloadedBytes(), c.manifestSize > 0 ? c.manifestSize : DesktopUpdateOperations::kMaxInstallerBytes);
    EXPECT_TRUE(filesInUpdateFolder().isEmpty()) << "nothing of an oversized body stays";
    EXPECT_TRUE(launcher.starts.isEmpty());
}
// The first row can be refused from its header, 2000 against 1000. The second sends no length, so
// the limit has to be applied to the 300,000 bytes as they arrive. The third has no size in the
// manifest and announces 1,073,741,825 bytes with an empty body, so the header alone must trigger
// the refusal.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizedInstaller, ::testing::Values(
    OversizeCase{{"AnnouncedAboveTheManifestSize"}, 1000, 2000, 2000},
    OversizeCase{{"UnannouncedBodyPastTheManifestSize"}, 1000, -2, 300000},
    OversizeCase{{"AnnouncedAboveTheCeilingWithoutASize"}, 0, (qint64(1) << 30) + 1, 0}),
    CaseName());

TEST_F(DesktopUpdateAgainstRecorder, BodyTrickledAByteASecondEndsWithinItsTimeLimit)
{
    constexpr qint64 kSize = 64 * 1024;
    // The body is empty because the bytes are fed by hand below. Its digest plays no part, since
    // the transfer is cut off before it could be verified.
    publish(QStringLiteral("KorvantaSetup.exe"), kSize, QByteArray());
    // Announcing 65,536 bytes and keeping the connection open makes the updater go on waiting for
    // a body that comes far too slowly.
    installer.contentLength = kSize;
    installer.keepOpen = true;
    ASSERT_TRUE(waitForReply(ops().checkForDesktopUpdate(false)));
    auto running = ops().downloadAndOpenDesktopUpdate(false);
    const qint64 limitMs = DesktopUpdateOperations::downloadTimeLimitMs(kSize);
    EXPECT_LT(limitMs, 15 * 60 * 1000) << "scaled to the manifest's size, not the ceiling's";
    // Waits until the headers have arrived and the total is known; time may not be advanced before
    // the connection is ready to take bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.keptConnections() == 1 && ops().download()->totalBytes() == kSize; }, 10000));
    // Counts the time moved by hand. If nothing stopped the download, the loop would run on past
    // the limit and the equality below would fail.
    qint64 elapsed = 0;
    // One byte, then a second of the platform's time: the stall limit never fires.
    while (ops().download()->running() && elapsed <= limitMs) {
        // Connected before the byte is sent, so its arrival cannot slip by. The wait is skipped
        // when nothing could be sent, as after the updater has closed the connection.
        QSignalSpy arrived(ops().download(), &DesktopUpdateDownload::progressChanged);
        if (site.trickle("x") > 0)
            (void)arrived.wait(5000);
        // The byte has been received before the second passes, so the stall timer starts afresh
        // each time and the overall limit is left to run out.
        timers.advance(1000);
        elapsed += 1000;
        // Lets the effects of an expired timer take place before the loop asks again whether the
        // download is running.
        QCoreApplication::processEvents();
    }
    QCoro::waitFor(std::move(running));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_EQ(elapsed, limitMs) << "the whole download's limit ended it, not the stall limit";
    // At one byte per simulated second this also shows that more than 500 seconds went by, far
    // beyond the sixty of the stall limit.
    EXPECT_GT(ops().download()->downloadedBytes(), 500) << "the body did arrive, a byte at a time";
    // The message gives whole minutes by integer division; a limit of 600,000 ms, for instance,
    // would read as 10 minutes.
    EXPECT_EQ(lastSnack().toStdString(), "Could not download update: The download did not finish within "
                                             + std::to_string(limitMs / 60000) + " minutes");
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(DesktopUpdateAgainstRecorder, InstallerRedirectedToAnotherHostIsNotFollowed)
{
    LoopbackRecorder elsewhere(QHostAddress(QStringLiteral("127.0.0.2")));
    if (!elsewhere.isListening())
        KORVANTA_REAL_PART_MISSING("no second loopback address to listen on");
    const QByteArray body("MZ the real installer");
    publish(QStringLiteral("KorvantaSetup.exe"), body.size(), body);
    // The other host gets the genuine installer with its matching digest, before the variable is
    // overwritten by the redirect. If the redirect were followed the download would succeed, so a
    // failure here can be put down to the redirect itself.
    elsewhere.answerAlways(installer);
    installer = LoopbackRecorder::redirect(elsewhere.origin() + QStringLiteral("/KorvantaSetup.exe"));
    ASSERT_TRUE(waitForReply(ops().checkForDesktopUpdate(false)));
    QCoro::waitFor(ops().downloadAndOpenDesktopUpdate(false));
    EXPECT_EQ(ops().desktopUpdateStatus(), QStringLiteral("failed"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not download update: ") + QString::fromLatin1(kRedirectRefusedMessage));
    EXPECT_TRUE(elsewhere.requests().empty()) << "nothing reached the other host";
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(DesktopUpdateAgainstRecorder, RedirectOnTheSameHostIsFollowed)
{
    const QByteArray body("MZ the real installer");
    publish(QStringLiteral("KorvantaSetup.exe"), body.size(), body);
    // Copied by value into the script below, which has to hand out the installer at one path and a
    // redirect at another.
    const LoopbackRecorder::Answer file = installer;
    // Replaces the script from SetUp. The manifest still names the original path, which now
    // redirects to a relative address on the same host, and the request for the mirror falls
    // through to the file.
    site.setScript([this, file](const LoopbackRecorder::Request& request) {
        if (request.path() == "/downloads/desktop/latest.json")
            return LoopbackRecorder::json(manifest);
        if (request.path() == "/downloads/desktop/KorvantaSetup.exe")
            return LoopbackRecorder::redirect(QStringLiteral("/mirror/KorvantaSetup.exe"));
        return file;
    });
    ASSERT_TRUE(waitForReply(ops().checkForDesktopUpdate(false)));
    QCoro::waitFor(ops().downloadAndOpenDesktopUpdate(false));
    EXPECT_EQ(ops().desktopUpdateStatus().toStdString(), "downloaded") << lastSnack().toStdString();
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(DesktopUpdateAgainstRecorder, InstallerChangedAfterItsDownloadIsNotStarted)
{
    // The file is placed by hand and startVerifiedInstaller() is called directly, which imitates a
    // change made between the download's verification and the start.
    const QString installerPath = QDir(path(QStringLiteral("tmp"))).filePath(QStringLiteral("KorvantaSetup.exe"));
    QFile file(installerPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ another program");
    file.close();
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash("MZ the verified installer", QCryptographicHash::Sha256).toHex());
    // The call yields no value, while waitForReply() returns one, so a small coroutine wraps it
    // and answers true. It captures by reference and the lambda is a temporary; that holds because
    // the wait finishes within the same expression, so the task must not be stored for later.
    EXPECT_THROW(waitForReply([&]() -> QCoro::Task<bool> {
                     co_await ops().startVerifiedInstaller(installerPath, expected, true);
                     co_return true;
                 }()),
                 DesktopUpdateError);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installerPath)) << "a changed installer is not left to be started by hand";

    // Opening for writing creates the file anew, since the refused start removed it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ the verified installer");
    file.close();
    waitForReply([&]() -> QCoro::Task<bool> {
        // The digest is passed in upper case without going through the manifest's reader, so this
        // step has to ignore case by itself.
        co_await ops().startVerifiedInstaller(installerPath, expected.toUpper(), false);
        co_return true;
    }());
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts.at(0).installer, installerPath);
}

TEST_F(DesktopUpdateAgainstRecorder, EverySilentRunWritesANewLogEvenWithinOneMillisecond)
{
    const QString installerPath = QDir(path(QStringLiteral("tmp"))).filePath(QStringLiteral("KorvantaSetup.exe"));
    QFile file(installerPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ");
    file.close();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("MZ", QCryptographicHash::Sha256).toHex());
    // The clock is not moved between the runs, so both log names carry the same time and the
    // random digits have to tell them apart.
    for (int run = 0; run < 2; ++run)
        waitForReply([&]() -> QCoro::Task<bool> {
            co_await ops().startVerifiedInstaller(installerPath, digest, true);
            co_return true;
        }());
    ASSERT_EQ(launcher.starts.size(), 2);
    // The last argument is the log, so this compares the two paths.
    EXPECT_NE(launcher.starts.at(0).arguments.last(), launcher.starts.at(1).arguments.last());
}

#if defined(Q_OS_WIN)
TEST(HeldInstallerFile, CannotBeChangedOrRemovedWhileHeld)
{
    QTemporaryDir folder;
    const QString installer = folder.filePath(QStringLiteral("KorvantaSetup.exe"));
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ");
    file.close();
    {
        // The inner scope bounds the hold: the file stays locked until this object is destroyed at
        // the closing brace.
        const HeldInstaller held(installer);
        QFile writer(installer);
        // Append mode would leave the existing bytes in place, and even that must be denied, along
        // with the removal and renaming below.
        EXPECT_FALSE(writer.open(QIODevice::WriteOnly | QIODevice::Append));
        EXPECT_FALSE(QFile::remove(installer));
        EXPECT_FALSE(QFile::rename(installer, installer + QStringLiteral(".old")));
    }
    // Removal succeeds once the hold has ended, which shows that the refusals above came from the
    // hold and not from the folder's permissions.
    EXPECT_TRUE(QFile::remove(installer));
}
#endif

} // namespace
