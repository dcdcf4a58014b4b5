#pragma once

#include "cloud/vendor_client/cloud_snapshot.h"

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AppDatabase;
class SqlConnection;
class QIODevice;

// The backup payload: the database document with the settings reduced to the rows that travel
// between installations, the managed media files as Base64 and a block of metadata. The same
// writer makes the local backup file and the body of a cloud push; a restore writes the media
// into this installation's folders and points the records at them.
namespace BackupPayload {

inline constexpr const char* kDeviceImageType = "device_image";
inline constexpr const char* kWorkshopLogoType = "workshop_logo";
inline constexpr const char* kDeviceImageFolder = "device_images";
inline constexpr const char* kWorkshopLogoFolder = "workshop_logo";

// The 31 settings rows that travel, in their order, and the 18 that describe one computer's
// hardware and are kept through every restore.
const QStringList& cloudSyncableSettingKeys();
const QStringList& deviceScopedSettingKeys();

// Which files travel: a managed ticket photo, a managed logo.
struct MediaRules
{
    std::function<bool(const QString& path)> isManagedDeviceImage;
    std::function<bool(const QString& path)> isManagedWorkshopLogo;
};

struct WriteOptions
{
    int indent = 2;
    qint64 localDataVersionMs = 0;
    QDateTime syncedAt;  // local time; now when invalid
    std::function<void(long long done, long long total)> progress;
};

// Writes the payload of the store as JSON text to `out` while the tables are read; a media
// file is read and encoded in pieces, one file at a time, so no part of the payload is held
// whole in memory. A photo that cannot be read when it is listed is left out; a file that
// fails once its entry has begun fails the whole write. Throws when `out` refuses the text.
void write(AppDatabase& store, QIODevice& out, const MediaRules& rules, const WriteOptions& options);
// The same over a connection of the caller's (a worker's own read-only one: one WAL snapshot).
// `rules` are called on the thread that writes.
void write(SqlConnection& db, QIODevice& out, const MediaRules& rules, const WriteOptions& options);

// Every element as trimmed text without the empty ones, from a list or from a JSON text of a
// list; an empty list for anything else.
QStringList decodeStringList(const nlohmann::ordered_json& value);

// The travelling rows of a settings object; an empty object for anything that is not one.
nlohmann::ordered_json cloudSyncableSettingsOnly(const nlohmann::ordered_json& value);

// One media entry written to `documentsDirectory`'s folder of its type, or none when it is
// refused (and the reason logged): an unknown type, an empty source path, Base64 that is not
// strictly valid or decodes to nothing, a `sha256` that is present and differs from the
// decoded bytes' digest, or a target that would leave its folder. The name comes from the
// decoded bytes' digest and a source extension of 1 to 5 ASCII letters or digits (else ".jpg"
// for a photo and ".png" for a logo); an existing file of that name is kept as it is.
std::optional<QString> restoreMediaFile(const nlohmann::ordered_json& entry, const QString& documentsDirectory);

// Restored media files by the source path that names them in the payload's records.
using RestoredMedia = QHash<QString, QString>;

// One ticket row's photo paths after a restore: each path the payload carried a file for points
// at the restored file, and a path is kept only when it then lies directly in this
// installation's photo folder under `documentsDirectory`; the others are dropped from the row
// (a path of another computer, a network share, "..", any file elsewhere), so that nothing
// reads a file outside the managed folders. A row with photos then holds the JSON text of its
// list as the ticket form writes it. How many paths were dropped.
int keepManagedImagePaths(nlohmann::ordered_json& device, const RestoredMedia& restored, const QString& documentsDirectory);
// The same for the logo path of a payload's settings object, cleared when it does not lie in
// the logo folder. How many paths were dropped (0 or 1).
int keepManagedLogoPath(nlohmann::ordered_json& settings, const RestoredMedia& restored, const QString& documentsDirectory);

// What a restore imports as `settings`: this computer's rows, the travelling rows the payload
// carries (`carried`, when it is an object) written over them, the device-scoped rows at their
// local values (empty when missing) and the `extra` rows (the sync switch, a cloud restore's
// data version), so that the import's one transaction writes them all or none.
nlohmann::ordered_json mergedSettingsForImport(const nlohmann::ordered_json& carried,
                                               const QHash<QString, QString>& localSettings,
                                               const std::vector<std::pair<QString, QString>>& extra);

// How a payload is restored into a store.
struct RestoreOptions
{
    QString documentsDirectory;                          // where the media files go
    QHash<QString, QString> localSettings;               // this computer's rows, read before
    std::vector<std::pair<QString, QString>> alongside;  // rows written with the import
    std::function<void(long long done, long long total)> progress;
    long long totalRows = 0;  // the elements of the payload's record lists, for the progress
    // Run on the import's thread once every row is in, just before the commit; what it throws
    // rolls the import back.
    std::function<void()> beforeCommit;
};

// Restores a payload read from `text` as it is parsed (`route`: the member names from the top of
// the text to the payload, empty for a backup file): each media entry's file is written as the
// entry comes, each row checked and written as it comes, then the records are pointed at the
// restored files, keeping only the paths inside this installation's media folders
// (keepManagedImagePaths, keepManagedLogoPath), and the settings merged
// (mergedSettingsForImport), all in the import's one transaction, which any refusal rolls back
// (media files already written stay). How many record paths were dropped. Throws ImportError
// for a payload that cannot be restored, or what the device or the store throws.
int restore(SqlConnection& db, QIODevice& text, const std::vector<std::string>& route, const RestoreOptions& options);
// The same for a payload held in memory, which the restore takes apart.
int restore(SqlConnection& db, nlohmann::ordered_json payload, const RestoreOptions& options);

// What a first reading of a payload's text finds, before any restore is decided on.
struct PayloadScan
{
    bool topIsObject = false;
    bool found = false;  // the payload was there, an object
    CloudPayloadFacts facts;
    // The members on the way to the payload, each in its place (objects of the route holding
    // theirs): the small members of a reply around the payload it carries.
    nlohmann::ordered_json outside;
};
// Reads the text once, quickly (scanJsonOutline: each record in outline, the photos skipped), for
// the facts of the payload at `route`. Throws JsonStreamError for a text whose structure is not
// JSON or nests too deep; the restore's full read refuses what is wrong inside its texts.
PayloadScan scanPayloadText(QIODevice& text, const std::vector<std::string>& route);

} // namespace BackupPayload
