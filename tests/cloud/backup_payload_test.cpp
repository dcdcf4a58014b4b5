// The backup payload carried between two temporary installations (rows, kept and device-scoped
// settings, media bytes, rewritten photo paths, a shared photo once), crafted media entries,
// a failed import changing nothing, and the local backup file with its confirmation.
#include "cloud_fixture.h"

#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/backup_payload.h"
#include "cloud/left_over_files.h"
#include "data/app_database.h"
#include "support/log_capture.h"
#include "support/named_case.h"
#include "support/records.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <iterator>

using nlohmann::ordered_json;

namespace {

// An unopenable file gives an empty array instead of an error, so comparing the result with
// expected non-empty bytes fails the test cleanly.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first and replaces whatever the file held. The ASSERT inside leaves
// only this helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets when a file was last changed, as a run at that time left it.
void setModified(const QString& path, qint64 atMs)
{
    QFile file(path);
    // ReadWrite, because setFileTime needs an open file and WriteOnly alone would truncate it to
    // nothing.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(atMs), QFileDevice::FileModificationTime)) << path.toStdString();
}

QString hexDigest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Plays both installations in one process. AppDatabase is a single instance, so buildSourcePayload
// points it at a source folder, writes the payload there and points it back before returning.
// After that call the instance is installation B again, with media under "documents" while the
// source media lie under "source/documents". A restored path therefore differs from the path the
// payload names.
class BackupPayloadTest : public CloudFixture
{
protected:
    // Installation A in its own folder: two tickets sharing a photo, one with a photo outside
    // the managed folder, a logo, travelling, device-scoped and other settings.
    ordered_json buildSourcePayload()
    {
        const QString sourceDocuments = path(QStringLiteral("source/documents"));
        AppDatabase::resetForTests(path(QStringLiteral("source/db")));
        AppDatabase& store = AppDatabase::instance();
        // The upper-case extension is deliberate: the restored copy is expected to end in ".jpg".
        // The next file has no extension at all, which exercises the default.
        const QString shared = sourceDocuments + QStringLiteral("/device_images/front.JPG");
        const QString second = sourceDocuments + QStringLiteral("/device_images/back");
        // The folder name begins with "device_images" but is a different folder, so a rule that
        // compared only the start of the name would wrongly take this photo as managed.
        const QString outside = path(QStringLiteral("source/elsewhere/device_images_not/x.jpg"));
        const QString logo = sourceDocuments + QStringLiteral("/workshop_logo/logo.png");
        writeFile(shared, photoBytes);
        writeFile(second, QByteArray("second photo bytes"));
        writeFile(outside, QByteArray("unmanaged"));
        writeFile(logo, logoBytes);
        DeviceModel a = records::ticket(QStringLiteral("30000001"));
        a.imagePaths = {shared, second};
        DeviceModel b = records::ticket(QStringLiteral("30000002"));
        // With the list above this makes four photo references: front twice, back once and the
        // unmanaged one once. The writer should carry two of these files, plus the logo.
        b.imagePaths = {shared, outside};
        store.tickets().insertDevice(a);
        store.tickets().insertDevice(b);
        store.saveSetting(QStringLiteral("workshopName"), QStringLiteral("Source Workshop"));
        store.saveSetting(QStringLiteral("workshopLogoPath"), logo);
        store.saveSetting(QStringLiteral("selectedDesktopPrinterName"), QStringLiteral("Source printer"));
        store.saveSetting(QStringLiteral("themePreference"), QStringLiteral("dark"));
        store.saveSetting(QStringLiteral("autoCloudSync"), QStringLiteral("1"));

        BackupPayload::MediaRules rules;
        // Builds a rule that accepts a file only when its parent folder is exactly the given one.
        // "device_images/front.JPG" passes, while a file in a subfolder or in "device_images_not"
        // does not. The folder is captured by value because the rule outlives the temporary string
        // passed in here.
        const auto directlyIn = [](const QString& folder) {
            return [folder](const QString& p) { return QFileInfo(p).absolutePath() == QFileInfo(folder).absoluteFilePath(); };
        };
        rules.isManagedDeviceImage = directlyIn(sourceDocuments + QStringLiteral("/device_images"));
        rules.isManagedWorkshopLogo = directlyIn(sourceDocuments + QStringLiteral("/workshop_logo"));
        BackupPayload::WriteOptions options;
        // A fixed stamp, so that tests can find the same number in the payload's cloudMeta and
        // later among the target's stored settings.
        options.localDataVersionMs = 1'765'000'000'000;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        BackupPayload::write(store, buffer, rules, options);
        sourcePaths = {shared, second, outside, logo};
        // Puts the instance back on this fixture's own database. Without it, the import that
        // follows would run against the source installation and prove nothing about moving data.
        AppDatabase::resetForTests(databaseFolder());
        return ordered_json::parse(buffer.data().toStdString());
    }

    // Installation B: this fixture's own store, with its printer and a setting of its own.
    void prepareTarget()
    {
        // Each value here differs from the source's or is absent there, so after an import it
        // shows which side won: "Target printer" against "Source printer", "light" against "dark",
        // "0" against "1".
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Target printer"));
        putSetting(QStringLiteral("printerPaperWidthMm"), QStringLiteral("58"));
        putSetting(QStringLiteral("themePreference"), QStringLiteral("light"));
        putSetting(QStringLiteral("autoCloudSync"), QStringLiteral("0"));
        // The settings are loaded before the rows, and the coroutine is waited for, so the
        // workshop object already holds installation B's state when the import begins.
        QCoro::waitFor(workshop().loadSettings());
        workshop().loadData();
    }

    // Gives a folder below "documents", the root that the media tests also pass to
    // restoreMediaFile.
    QString targetFolder(const char* name) const { return path(QStringLiteral("documents/") + QLatin1String(name)); }

    // The length is given by hand and must follow the text: 3 leading bytes and 25 characters make
    // 28. A wrong number would cut the bytes or read past the literal.
    QByteArray photoBytes = QByteArray("\xff\xd8\xff photo bytes of the front", 28);
    QByteArray logoBytes = QByteArray("\x89PNG logo bytes", 15);
    // Filled by buildSourcePayload in the order front, back, outside, logo, and empty until then.
    QStringList sourcePaths;
};

// Checks the payload text itself, without an import: which settings travel, which files are
// carried and in what order.
TEST_F(BackupPayloadTest, TheWriterCarriesTravellingSettingsAndEachManagedFileOnce)
{
    const ordered_json payload = buildSourcePayload();
    EXPECT_EQ(payload["version"], 22);
    ASSERT_TRUE(payload.contains("settings"));
    EXPECT_EQ(payload["settings"]["workshopName"], "Source Workshop");
    // The printer belongs to one computer, and the theme and the automatic sync choice stay with
    // the installation too. All three were saved in the source, so their absence shows that the
    // writer filtered them.
    EXPECT_FALSE(payload["settings"].contains("selectedDesktopPrinterName"));
    EXPECT_FALSE(payload["settings"].contains("themePreference"));
    EXPECT_FALSE(payload["settings"].contains("autoCloudSync"));
    ASSERT_TRUE(payload["mediaFiles"].is_array());
    // Five paths were stored in all: four photo references and one logo. The repeated front counts
    // once and the unmanaged photo is skipped, which leaves 3.
    ASSERT_EQ(payload["mediaFiles"].size(), 3u);  // front once, back, then the logo
    // The entry keeps the source computer's full path, spelled as the ticket has it, which is what
    // ties a carried file to the records naming it.
    EXPECT_EQ(payload["mediaFiles"][0]["sourcePath"], sourcePaths[0].toStdString());
    EXPECT_EQ(payload["mediaFiles"][0]["fileName"], "front.JPG");
    // Digest and base64 are both taken over the raw file bytes, so a reader must decode first and
    // hash afterwards.
    EXPECT_EQ(payload["mediaFiles"][0]["sha256"], hexDigest(photoBytes).toStdString());
    EXPECT_EQ(payload["mediaFiles"][0]["base64"], photoBytes.toBase64().toStdString());
    EXPECT_EQ(payload["mediaFiles"][2]["type"], "workshop_logo");
    EXPECT_EQ(payload["cloudMeta"]["app"], "korvanta");
    EXPECT_EQ(payload["cloudMeta"]["localDataVersionMs"], 1'765'000'000'000);
}

TEST_F(BackupPayloadTest, AnInstallationWithoutMediaOrTravellingSettingsLeavesBothOut)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Nothing was saved in this store, so both optional parts are left out as keys, not written as
    // an empty list or object. The cloudMeta part is written regardless.
    BackupPayload::write(AppDatabase::instance(), buffer, {}, {});
    const ordered_json payload = ordered_json::parse(buffer.data().toStdString());
    EXPECT_FALSE(payload.contains("mediaFiles"));
    EXPECT_FALSE(payload.contains("settings"));
    EXPECT_TRUE(payload.contains("cloudMeta"));
}

// Follows one payload through the whole import: settings merged by scope, photos written under new
// names, and ticket paths rewritten to match them.
TEST_F(BackupPayloadTest, ACloudSnapshotMovesRowsSettingsAndPhotosToAnotherInstallation)
{
    const ordered_json payload = buildSourcePayload();
    prepareTarget();
    CloudSnapshotPayload snapshot;
    snapshot.data = payload;
    // Only the revision is set beside the data. It should end up as the session's serverRevision,
    // while the stored data version has to come from the payload, since the snapshot's own field
    // is left alone.
    snapshot.revision = 9;
    ASSERT_TRUE(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, true)));

    ASSERT_EQ(workshop().lists().tickets().devices().size(), 2u);
    const QHash<QString, QString> settings = storedSettings();
    EXPECT_EQ(settings.value(QStringLiteral("workshopName")), u"Source Workshop");
    // Device-scoped and local settings must survive even though the rest of the settings are
    // replaced, or a restore would redirect printing to a printer of another computer.
    EXPECT_EQ(settings.value(QStringLiteral("selectedDesktopPrinterName")), u"Target printer");
    EXPECT_EQ(settings.value(QStringLiteral("printerPaperWidthMm")), u"58");
    EXPECT_TRUE(settings.contains(QStringLiteral("printerLabelSizeId")));  // device-scoped, now present
    EXPECT_EQ(settings.value(QStringLiteral("themePreference")), u"light");
    EXPECT_EQ(settings.value(QStringLiteral("autoCloudSync")), u"0");
    EXPECT_EQ(settings.value(QStringLiteral("localDataVersionMs")), u"1765000000000");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"downloaded");
    EXPECT_EQ(ops->session().serverRevision, 9);
    // The photo that was not carried names another computer's file: cleared, and counted.
    EXPECT_EQ(lastSnack(), u"Data restored from cloud\nPhoto or logo paths outside this computer's folders were cleared: 1");

    // The expected name is built from the content: "cloud_img_", the first 12 hex digits of the
    // SHA-256, and the source extension in lower case, so "front.JPG" gives ".jpg".
    const QString front = targetFolder("device_images") + QStringLiteral("/cloud_img_") + hexDigest(photoBytes).left(12)
                          + QStringLiteral(".jpg");
    EXPECT_EQ(readAll(front), photoBytes);
    // Looks a ticket up by its number, so the checks don't depend on list order. An unknown number
    // gives an empty list, which the size assertions below catch before any element is read.
    const auto photosOf = [this](const char* ticketId) {
        for (const DeviceModel& device : workshop().lists().tickets().devices())
            if (device.ticketId == QLatin1String(ticketId))
                return device.imagePaths.toList();
        return QStringList();
    };
    const QStringList first = photosOf("30000001");
    const QStringList second = photosOf("30000002");
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 1);  // the photo not carried lies outside this installation's folder
    EXPECT_EQ(first[0], QFileInfo(front).absoluteFilePath());
    // Both tickets named the same source file, so both must now name the same restored file.
    EXPECT_EQ(second[0], first[0]);  // the shared photo is one file
    EXPECT_TRUE(first[1].endsWith(u".jpg"));  // no extension: the photo default
    const QString logo = settings.value(QStringLiteral("workshopLogoPath"));
    // Only the start of the logo path is compared here; the bytes are read back through that path
    // on the next line.
    EXPECT_TRUE(logo.startsWith(targetFolder("workshop_logo") + QStringLiteral("/cloud_logo_")));
    EXPECT_EQ(readAll(logo), logoBytes);
    // Front and back, and nothing else: no second copy for the shared photo and no unfinished
    // temporary file. The logo lies in its own folder.
    EXPECT_EQ(QDir(targetFolder("device_images")).entryList(QDir::Files).size(), 2);
}

// Restored records keep only paths inside this installation's media folders: a network
// share, a system file, a ".." escape or a photo elsewhere is cleared from its record and
// counted in the restore's message, through the backup file and through a cloud snapshot alike.
class RestoredPaths : public BackupPayloadTest, public ::testing::WithParamInterface<bool>
{
};

// The parameter picks the route, true for the backup file and false for the cloud snapshot. Both
// start from one payload and share the checks at the end, so the two routes can't drift apart
// unnoticed.
TEST_P(RestoredPaths, OutsideTheMediaFoldersAreClearedAndCounted)
{
    const bool fromFile = GetParam();
    // The one path that must survive. It exists on disk and lies directly in this installation's
    // photo folder.
    const QString kept = targetFolder("device_images") + QStringLiteral("/kept.jpg");
    writeFile(kept, photoBytes);
    // Inserting, exporting and deleting a ticket yields a complete row with the columns the import
    // expects, while leaving the table empty. A column added later then needs no change in this
    // test.
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    ordered_json ticket = AppDatabase::instance().backup().exportJson().at("devices").at(0);
    AppDatabase::instance().tickets().deleteDeviceById(ticket.at("id").get<qint64>());
    // Five of the six paths must go: two spellings of a network share, a system file, a path that
    // climbs out of the folder with "..", and a relative one. The logo path further down is the
    // sixth cleared path, hence the 6 in both messages.
    const ordered_json paths = ordered_json::array(
        {"//host/share/a.jpg", "\\\\host\\share\\b.jpg", "/etc/passwd",
         (targetFolder("device_images") + QStringLiteral("/../../evil.jpg")).toStdString(),
         "../device_images/c.jpg", kept.toStdString()});
    // The column holds the list as JSON text inside a string, so the array is dumped instead of
    // being nested in the row.
    ticket["imagePaths"] = paths.dump();
    const ordered_json payload{{"version", 22},
                               {"devices", ordered_json::array({ticket})},
                               {"settings", {{"workshopName", "Source Workshop"}, {"workshopLogoPath", "//host/share/logo.png"}}}};
    if (fromFile) {
        writeFile(path(QStringLiteral("documents/korvanta_backup_20000101_000000.json")), QByteArray::fromStdString(payload.dump(2)));
        // Prepare has to succeed before run: it finds the file and raises the question that run
        // then answers.
        ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
        ASSERT_TRUE(waitForReply(ops->backup().runImportLatestBackup()));
        // Only the end is compared, because this route puts other text before the notice. The
        // cloud message is fixed and is compared whole.
        EXPECT_TRUE(lastSnack().endsWith(u"\nPhoto or logo paths outside this computer's folders were cleared: 6")) << lastSnack().toStdString();
    } else {
        CloudSnapshotPayload snapshot;
        snapshot.data = payload;
        // This handmade payload has no cloudMeta, so the data version is supplied on the snapshot
        // itself.
        snapshot.localDataVersionMs = clock.nowMs();
        ASSERT_TRUE(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, true)));
        EXPECT_EQ(lastSnack(), u"Data restored from cloud\nPhoto or logo paths outside this computer's folders were cleared: 6");
    }
    workshop().loadData();
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices()[0].imagePaths.toList(), QStringList{kept});
    // The path is cleared, yet the workshop name from the same settings object is still taken: one
    // bad path doesn't reject the rest of the restore.
    EXPECT_EQ(storedSettings().value(QStringLiteral("workshopLogoPath")), u"");
    EXPECT_EQ(storedSettings().value(QStringLiteral("workshopName")), u"Source Workshop");
}

INSTANTIATE_TEST_SUITE_P(Restores, RestoredPaths, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "BackupFile" : "CloudSnapshot"; });

// File names derive from content, so a second restore arrives at the same names. Equal paths and
// an unchanged count of 2 files show that it neither renames nor piles up copies.
TEST_F(BackupPayloadTest, RestoringTheSamePayloadTwiceWritesEachFileOnce)
{
    const ordered_json payload = buildSourcePayload();
    prepareTarget();
    CloudSnapshotPayload snapshot;
    snapshot.data = payload;
    ASSERT_TRUE(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, false)));
    const QStringList before = workshop().lists().tickets().devices()[0].imagePaths;
    ASSERT_TRUE(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, false)));
    EXPECT_EQ(workshop().lists().tickets().devices()[0].imagePaths, before);
    EXPECT_EQ(QDir(targetFolder("device_images")).entryList(QDir::Files).size(), 2);
}

// An empty ticket list must not wipe existing records. The import answers false without throwing,
// keeps the ticket, and records the refusal in the sync status so the user sees why nothing
// arrived.
TEST_F(BackupPayloadTest, ASnapshotWithoutRowsIsRefusedWhereThisInstallationHasRecords)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000009")));
    workshop().loadData();
    CloudSnapshotPayload snapshot;
    // The settings are present on purpose: having settings to restore doesn't make up for the
    // missing rows.
    snapshot.data = {{"version", 22}, {"devices", ordered_json::array()}, {"settings", {{"workshopName", "Other"}}}};
    EXPECT_FALSE(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, true)));
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"protected_local_data");
    EXPECT_EQ(lastSnackTitle(), u"Data protected");
}

TEST_F(BackupPayloadTest, AFailedImportChangesNothing)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000009")));
    putSetting(QStringLiteral("selectedDesktopPrinterName"), QStringLiteral("Target printer"));
    workshop().loadData();
    // The local ticket and printer were stored before this call, which switches databases and
    // comes back. They are on disk, so they are there again when the instance reopens this
    // fixture's folder.
    ordered_json payload = buildSourcePayload();
    // Only the second row is broken. An import that kept the good row before it would leave an
    // extra ticket, which the size check below would reveal.
    payload["devices"][1]["createdAt"] = "not a time";
    CloudSnapshotPayload snapshot;
    snapshot.data = payload;
    // On the cloud route the failure comes out of the awaited task as an exception, whereas
    // runImportLatestBackup reports a failed import by returning false.
    EXPECT_THROW(waitForReply(ops->sync().importBackupFromDriveInternal(snapshot, false)), std::exception);
    // Reloads from the database first, so the checks see what is stored and not lists left in
    // memory from before the import.
    workshop().loadData();
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices()[0].ticketId, u"30000009");
    EXPECT_EQ(storedSettings().value(QStringLiteral("selectedDesktopPrinterName")), u"Target printer");
    EXPECT_FALSE(storedSettings().contains(QStringLiteral("workshopName")));
}

// A case is a name and one change applied to an otherwise valid media entry.
struct CraftedEntryCase : NamedCase
{
    std::function<void(ordered_json&)> craft;
};

class CraftedEntry : public BackupPayloadTest, public ::testing::WithParamInterface<CraftedEntryCase>
{
};

// Starts from an entry whose digest and base64 agree, lets the case spoil one field, and expects
// no path back and no file on disk.
TEST_P(CraftedEntry, IsRefusedAndWritesNothing)
{
    const QByteArray bytes("honest bytes");
    ordered_json entry{{"type", "device_image"},
                       {"sourcePath", "C:\\Users\\x\\Documents\\device_images\\a.jpg"},
                       {"fileName", "a.jpg"},
                       {"sha256", hexDigest(bytes).toStdString()},
                       {"base64", bytes.toBase64().toStdString()}};
    GetParam().craft(entry);
    EXPECT_FALSE(BackupPayload::restoreMediaFile(entry, path(QStringLiteral("documents"))).has_value());
    EXPECT_TRUE(QDir(path(QStringLiteral("documents"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size() <= 1);
    // The folder itself may have been created, but no file may be in it, not even a partly written
    // one.
    EXPECT_TRUE(QDir(targetFolder("device_images")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil.jpg"))));
}

// The wrong digest has the right length and alphabet, so only comparing it with the bytes can
// refuse it. One base64 text contains "*", which is outside the alphabet. Another is 17 characters
// long, which no complete base64 text can be, as its length must be a multiple of 4. An unknown
// type is refused instead of being used as a folder name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedEntry,
    ::testing::Values(
        CraftedEntryCase{{"WrongDigest"}, [](ordered_json& e) { e["sha256"] = std::string(64, 'a'); }},
        CraftedEntryCase{{"BadBase64"}, [](ordered_json& e) { e["base64"] = "aG9uZXN0*Ynl0ZXM="; }},
        CraftedEntryCase{{"Base64WithoutPadding"}, [](ordered_json& e) { e["base64"] = "aG9uZXN0IGJ5dGVz1"; }},
        CraftedEntryCase{{"EmptyBytes"}, [](ordered_json& e) { e["base64"] = ""; }},
        CraftedEntryCase{{"UnknownType"}, [](ordered_json& e) { e["type"] = "../../evil"; }}),
    CaseName());

// The payload's path may influence the extension and nothing else; folder and base name come from
// the type and the content.
TEST_F(BackupPayloadTest, TheNameComesFromTheBytesNotFromThePayloadText)
{
    const QByteArray bytes("honest bytes");
    // There is no digest and no fileName here, and the entry is still accepted: the digest is
    // compared when present but not required. The extension "jp%g" is unusable, so the photo
    // default ".jpg" takes its place.
    const ordered_json entry{{"type", "device_image"},
                             {"sourcePath", "../../evil.J/../../x.../../../evil.jp%g"},
                             {"base64", bytes.toBase64().toStdString()}};
    const std::optional<QString> written = BackupPayload::restoreMediaFile(entry, path(QStringLiteral("documents")));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(QFileInfo(*written).absolutePath(), QFileInfo(targetFolder("device_images")).absoluteFilePath());
    EXPECT_EQ(QFileInfo(*written).fileName(), QStringLiteral("cloud_img_") + hexDigest(bytes).left(12) + QStringLiteral(".jpg"));
    EXPECT_EQ(readAll(*written), bytes);

    // A usable extension is kept but lower-cased, so ".WEBP" becomes ".webp".
    const ordered_json logo{{"type", "workshop_logo"}, {"sourcePath", "/a/b/logo.WEBP"}, {"base64", bytes.toBase64().toStdString()}};
    const std::optional<QString> logoPath = BackupPayload::restoreMediaFile(logo, path(QStringLiteral("documents")));
    ASSERT_TRUE(logoPath.has_value());
    EXPECT_TRUE(logoPath->endsWith(u".webp"));
    // The 7 characters of "toolong" exceed what is accepted as an extension, so the logo default
    // ".png" is used, unlike the ".jpg" of photos.
    const ordered_json longExtension{{"type", "workshop_logo"}, {"sourcePath", "/a/logo.toolong"}, {"base64", "eA=="}};
    EXPECT_TRUE(BackupPayload::restoreMediaFile(longExtension, path(QStringLiteral("documents")))->endsWith(u".png"));
}

// Walks through export, question, dismissal and import. The file holds one ticket while the store
// moves on to two, so the number of tickets tells at each step whether the data was replaced.
TEST_F(BackupPayloadTest, TheLocalFileIsImportedOnlyAfterItsConfirmation)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    workshop().loadData();
    ASSERT_TRUE(ops->backup().exportBackup());
    const QString exported = ops->backup().lastBackupPath();
    EXPECT_TRUE(QFileInfo(exported).fileName().startsWith(u"korvanta_backup_"));
    EXPECT_EQ(lastSnackTitle(), u"تم");

    // Added after the export, so this ticket is not in the file and must disappear once the import
    // runs.
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000002")));
    workshop().loadData();
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 2u);

    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_TRUE(ops->backup().pendingImportText().contains(QFileInfo(exported).fileName()));
    // The question states the count found in the file, 1, and not the 2 tickets now in the store.
    EXPECT_TRUE(ops->backup().pendingImportText().contains(u"1 records"));
    ops->backup().cancelImportLatestBackup();
    EXPECT_TRUE(ops->backup().pendingImportText().isEmpty());
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 2u);  // dismissed: nothing replaced

    // Cancelling dropped the pending import, so the question has to be prepared again before run
    // can act.
    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_TRUE(waitForReply(ops->backup().runImportLatestBackup()));
    // Going from 2 to 1 shows that the import replaces the table instead of merging into it.
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_TRUE(lastSnack().startsWith(u"تمت الاستعادة من:\n"));
}

// The import reads the file the question counted, kept open from the question on: a copy saved
// over it afterwards (written beside and moved into place, as backups are) is not what is read.
TEST_F(BackupPayloadTest, TheFileSavedOverAfterTheQuestionIsNotWhatIsImported)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    workshop().loadData();
    ASSERT_TRUE(ops->backup().exportBackup());
    const QString exported = ops->backup().lastBackupPath();
    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_TRUE(ops->backup().pendingImportText().contains(u"1 records"));

    const QString beside = exported + QStringLiteral(".new");
    // This file has no tickets, so reading it by mistake could not produce the one ticket expected
    // at the end.
    writeFile(beside, "{\"version\": 22, \"devices\": []}");
    QFile::remove(exported);  // where a file cannot go while it is open, the rename below fails too
    // Neither result is checked. Where an open file can't be removed, the original stays in place
    // and the expectations below hold just the same.
    QFile::rename(beside, exported);
    // Separates the outcomes: 2 tickets would mean that nothing was imported, 0 that the newer
    // file was read, and only 1 that the counted file was used.
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000002")));
    workshop().loadData();

    EXPECT_TRUE(waitForReply(ops->backup().runImportLatestBackup()));
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices()[0].ticketId, u"30000001");
}

// A backup file that cannot be imported: read and checked off the interface thread, it
// reports why and leaves the data as it was.
TEST_F(BackupPayloadTest, ABadBackupFileReplacesNothing)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    workshop().loadData();
    const QString file = path(QStringLiteral("documents/korvanta_backup_20000101_000000.json"));

    // Not JSON, or not an object: refused before the question.
    for (const QByteArray& text : {QByteArray("{\"devices\": ["), QByteArray("[1, 2]"), QByteArray()}) {
        // The same path is overwritten in each round, so the three texts (cut-off JSON, a list, an
        // empty file) are each the only backup to find.
        writeFile(file, text);
        EXPECT_FALSE(waitForReply(ops->backup().prepareImportLatestBackup())) << text.constData();
        EXPECT_EQ(lastSnack(), u"ملف النسخة الاحتياطية غير صالح") << text.constData();
        // With no question pending there is nothing to confirm, so a refused file can't go on to
        // the import.
        EXPECT_TRUE(ops->backup().pendingImportText().isEmpty());
    }

    // An object whose table is not a list: asked, then refused by the import, which rolls back.
    writeFile(file, "{\"version\": 30, \"devices\": \"not a list\"}");
    // Prepare succeeds because the text is a valid JSON object; the wrong type of "devices" only
    // matters once the import reads the table.
    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_FALSE(waitForReply(ops->backup().runImportLatestBackup()));
    EXPECT_TRUE(lastSnack().startsWith(u"تعذر استيراد النسخة الاحتياطية: ")) << lastSnack().toStdString();
    // The progress returns to zero after a failure as well, so no half-filled bar is left behind.
    EXPECT_EQ(ops->backup().importProgress(), 0.0);
    workshop().loadData();
    ASSERT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().lists().tickets().devices()[0].ticketId, u"30000001");
}

// Backup files that the import refuses whole: a row at the largest id SQLite holds, a template
// text of 600 KB of opened lists. Asked, then refused with the import's error; the tables and
// the settings stay as they were, and the next settings load reads them as before.
struct HostileFileCase : NamedCase
{
    std::function<void(ordered_json& document)> craft;
    // The part of the message after the fixed prefix. It is compared in full, so changing the
    // wording of an import error means changing it here too.
    const char* refusal;
};

class HostileBackupFile : public BackupPayloadTest, public ::testing::WithParamInterface<HostileFileCase>
{
};

TEST_P(HostileBackupFile, IsRefusedWithNothingWritten)
{
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000002")));
    // Exported while both tickets exist, after which one is deleted: the file has two rows and the
    // store one. A restore that went through, even partly, would show in the row count or in the
    // workshop name.
    ordered_json document = AppDatabase::instance().backup().exportJson();
    AppDatabase::instance().tickets().deleteDeviceById(document.at("devices").at(1).at("id").get<qint64>());
    workshop().saveSetting(Setting::workshopName, QStringLiteral("Local workshop"));
    workshop().loadData();
    document["settings"] = {{"workshopName", "Other workshop"}};
    // Applied last, so that a case can also change the settings object set just above.
    GetParam().craft(document);
    writeFile(path(QStringLiteral("documents/korvanta_backup_20000101_000000.json")), QByteArray::fromStdString(document.dump(2)));
    // Taken after the local name is saved and before the import, so the later comparison covers
    // the whole table of settings and not just the name.
    const QHash<QString, QString> settingsBefore = storedSettings();

    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_FALSE(waitForReply(ops->backup().runImportLatestBackup()));

    EXPECT_EQ(lastSnack(), QStringLiteral("تعذر استيراد النسخة الاحتياطية: The backup cannot be restored: ") + QString::fromUtf8(GetParam().refusal));
    EXPECT_EQ(AppDatabase::instance().reads().getDevices().size(), 1u);
    EXPECT_EQ(storedSettings(), settingsBefore);
    // Loads the settings as a later start would: a harmful text that had slipped into the store
    // would be read at this point.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(workshop().settings().identity().workshopName(), u"Local workshop");
}

// The first id is 2^63 - 1, far above the accepted 2^53 - 1, and the message counts rows from 1,
// so index 1 is "row 2". The second text opens 600 * 1024 = 614400 lists against a limit of 256
// levels.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileBackupFile,
    ::testing::Values(
        HostileFileCase{{"RowAtTheLargestId"},
                        [](ordered_json& d) { d["devices"][1]["id"] = 9223372036854775807LL; },
                        "devices, row 2, column \"id\": the id is outside the range the tables use (1 to 9007199254740991)"},
        HostileFileCase{{"TemplatesOfUnclosedLists"},
                        [](ordered_json& d) { d["settings"]["whatsappMessageTemplatesJsonV1"] = std::string(600 * 1024, '['); },
                        "settings, \"whatsappMessageTemplatesJsonV1\": holds a JSON text nested deeper than 256 levels"}),
    CaseName());

// Files a sync pass or a restore writes for the length of its work only, left behind by a
// crash: the spools in the temporary folder and the half-written copies beside a backup file or
// a restored photo are removed at the next start; every other file stays, the finished backup
// files and photos among them.
TEST_F(BackupPayloadTest, FilesASyncOrRestoreLeftBehindAreRemovedAtTheNextStart)
{
    const QString temporary = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    // Qt takes its temporary folder from TMPDIR on Unix-like systems. Pointing it at the test's
    // own folder before the spool names are made keeps the cleanup away from files of other
    // programs.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toLocal8Bit());
    QStringList leftOver;
    for (const char* kind : {"pull", "push"}) {
        // As a run that ended in the middle of its pass leaves it.
        QTemporaryFile spool(LeftOverFiles::spoolTemplate(kind));
        // The real name is chosen on opening, so fileName can be read only after this.
        ASSERT_TRUE(spool.open());
        spool.write("{\"ok\": tr");
        // Otherwise the file would be deleted when the spool goes out of scope at the end of this
        // round, and there would be nothing left over to clean up.
        spool.setAutoRemove(false);
        leftOver << spool.fileName();
    }
    const QString documents = path(QStringLiteral("documents"));
    // Each is a finished file's name followed by a dot and six characters, the form a half-written
    // copy has beside its target.
    leftOver << documents + QStringLiteral("/korvanta_backup_20250102_030405.json.AbC123")
             << targetFolder("device_images") + QStringLiteral("/cloud_img_0123456789ab.jpg.x1Y2z3")
             << targetFolder("workshop_logo") + QStringLiteral("/cloud_logo_0123456789ab.png.Qq0000");
    // Near misses, each differing from a removable name in one respect: no random part, another
    // program's prefix, a tail of three characters instead of six, or a six-character tail on a
    // name that is neither a backup nor a restored file. The finished files are here too.
    const QStringList kept = {temporary + QStringLiteral("/korvanta_pull.json"), temporary + QStringLiteral("/other_AbC123.json"),
                              documents + QStringLiteral("/korvanta_backup_20250102_030405.json"),
                              documents + QStringLiteral("/korvanta_backup_20250102_030405.json.old"),
                              documents + QStringLiteral("/notes.json.AbC123"),
                              targetFolder("device_images") + QStringLiteral("/cloud_img_0123456789ab.jpg"),
                              targetFolder("device_images") + QStringLiteral("/front.jpg.AbC123"),
                              targetFolder("workshop_logo") + QStringLiteral("/logo.png")};
    // The first two left-over files are the spools, which already exist with their broken content;
    // the remaining ones are created here.
    for (const QString& file : leftOver.mid(2) + kept)
        writeFile(file, "bytes");
    // The run that left them ended a day before this start.
    for (const QString& file : leftOver)
        setModified(file, clock.nowMs() - 86'400'000);

    // Age is judged against the fixture's clock, the same one used to date the files. That makes
    // each left-over file exactly one day old, so this test also requires the in-use window to be
    // no longer than a day.
    finish(ops->backup().removeLeftOverFiles());
    // The variable belongs to the whole process, so it is put back before the checks, whatever
    // their outcome, for the tests that follow.
    if (previousTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemp);

    for (const QString& file : leftOver)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// Another run of the application on the same folders may be in the middle of a pass or a
// restore as this one starts: its spools and half-written copies were changed lately and stay,
// whatever their kind; only those left alone for the whole window are taken as left behind.
TEST_F(BackupPayloadTest, FilesAnotherRunMayStillUseStayAtTheStart)
{
    const QString temporary = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toLocal8Bit());
    const QString documents = path(QStringLiteral("documents"));
    // One name per kind of removable file. The digit put in for %1 completes the six-character
    // tail, as in "Ab0xyz", so the names match the cleanup's pattern and only their age can save
    // them. An index of two digits would make the tail too long.
    const QStringList kinds = {temporary + QStringLiteral("/korvanta_pull_Ab%1xyz.json"),
                               temporary + QStringLiteral("/korvanta_push_Cd%1xyz.json"),
                               documents + QStringLiteral("/korvanta_backup_20250102_030405.json.Ef%1xyz"),
                               targetFolder("device_images") + QStringLiteral("/cloud_img_0123456789ab.jpg.Gh%1xyz"),
                               targetFolder("workshop_logo") + QStringLiteral("/cloud_logo_0123456789ab.png.Ij%1xyz")};
    // The ages sit around the edge of the window. One minute short of it a file stays, and at
    // exactly the window it goes, so the limit itself counts as left behind. A negative age lies 5
    // minutes in the future and must not be taken for an old file.
    const struct
    {
        // Used only in the failure message, to tell which age went wrong.
        const char* when;
        qint64 changedAgoMs;
        bool removed;
    } ages[] = {{"just now", 0, false},
                {"a minute inside the window", LeftOverFiles::kInUseWindowMs - 60'000, false},
                {"after the start, by a clock set back", -5 * 60'000, false},
                {"the whole window ago", LeftOverFiles::kInUseWindowMs, true},
                {"two days ago", 2 * 86'400'000LL, true}};
    for (std::size_t a = 0; a < std::size(ages); ++a) {
        for (const QString& kind : kinds) {
            const QString file = kind.arg(a);
            writeFile(file, "bytes");
            // Subtracting a negative age moves the time forward: minus 300000 ms gives a file
            // dated 5 minutes after the clock.
            setModified(file, clock.nowMs() - ages[a].changedAgoMs);
        }
    }

    finish(ops->backup().removeLeftOverFiles());
    if (previousTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemp);

    // Five kinds at five ages make 25 files; the first three ages keep their 15, the last two lose
    // their 10.
    for (std::size_t a = 0; a < std::size(ages); ++a) {
        for (const QString& kind : kinds)
            EXPECT_EQ(QFileInfo::exists(kind.arg(a)), !ages[a].removed) << ages[a].when << ": " << kind.arg(a).toStdString();
    }
}

// A photo list past the JSON limits already in the store (written before a restore checked
// them) reads as no photos: the backup is still written, with the ticket and without media.
TEST_F(BackupPayloadTest, AStoredPhotoListPastTheJsonLimitsReadsAsNone)
{
    const std::string unclosed(600 * 1024, '[');
    // Checks the decoder on its own first: a text nested too deeply gives an empty list instead of
    // an exception or unbounded recursion.
    EXPECT_TRUE(BackupPayload::decodeStringList(ordered_json(unclosed)).isEmpty());
    const qint64 id = AppDatabase::instance().tickets().insertDevice(records::ticket(QStringLiteral("30000001")));
    // Written with plain SQL, so the text reaches the column exactly as it is, without passing
    // through a ticket's list of paths.
    AppDatabase::instance().database().execute(QStringLiteral("UPDATE devices SET imagePaths = ? WHERE id = ?"),
                                               {QString::fromStdString(unclosed), id});
    // Has to exist before the export, so that it catches the warning logged while the photo list
    // is read.
    LogCapture log;
    ASSERT_TRUE(ops->backup().exportBackup());
    EXPECT_TRUE(log.contains(QStringLiteral("past the JSON limits")));
    // Parsing the file again shows that the export is still complete JSON, not one broken off at
    // the unreadable list.
    const ordered_json written = ordered_json::parse(readAll(ops->backup().lastBackupPath()).toStdString());
    EXPECT_EQ(written.at("devices").size(), 1u);
    EXPECT_FALSE(written.contains("mediaFiles"));
}

// With no backup in the folder the user gets a notice instead of a question, and nothing is left
// pending.
TEST_F(BackupPayloadTest, NoBackupFileSaysWhereItLooked)
{
    EXPECT_FALSE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_EQ(lastSnackTitle(), u"معلومة");
    EXPECT_TRUE(ops->backup().pendingImportText().isEmpty());
}

// The dates in the names contradict the modification times on purpose: the file expected to win is
// named for the year 2000, the others for 2099. Choosing by name would pick a wrong one.
TEST_F(BackupPayloadTest, TheNewestFileByModificationTimeIsTaken)
{
    const QString documents = path(QStringLiteral("documents"));
    writeFile(documents + QStringLiteral("/korvanta_backup_20990101_000000.json"), "[1]");
    writeFile(documents + QStringLiteral("/Korvanta_backup_20990101_000001.json"), "{}");
    QFile older(documents + QStringLiteral("/korvanta_backup_20990101_000000.json"));
    // ReadWrite keeps the content while the time is moved two days back; the file is closed again
    // before the search so that no open handle interferes.
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    older.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    older.close();
    // Written last and left with its own time, which makes it the newest file despite having the
    // oldest name.
    writeFile(documents + QStringLiteral("/korvanta_backup_20000101_000000.json"), "{\"version\":22}");
    ASSERT_TRUE(waitForReply(ops->backup().prepareImportLatestBackup()));
    EXPECT_TRUE(ops->backup().pendingImportText().contains(u"korvanta_backup_20000101_000000.json"));
}

} // namespace
