/*
 * Writes the workshop's database as a JSON backup with its media files embedded, restores such a
 * payload, or gathers facts from one without importing it. write streams the export and adds media
 * and metadata through an appendix. restore feeds a text or an in-memory document to the same
 * PayloadRestore, which adds rows and writes media files as they arrive; its finish then corrects
 * the paths and merges the settings before the import is finished. Two key lists decide which
 * settings travel and which stay with the device.
 */
#include "cloud/backup_payload.h"

#include "cloud/sync_rules.h"
#include "data/app_database.h"
#include "data/database_json.h"
#include "data/json_limits.h"
#include "data/json_outline.h"
#include "data/json_stream.h"
#include "data/shaped_export.h"
#include "data/sql_connection.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <vector>

using nlohmann::ordered_json;

namespace BackupPayload {

namespace {

// Read in pieces of a multiple of three bytes, so that each piece encodes without padding.
constexpr qint64 kMediaChunkBytes = 3 * 64 * 1024;

// A file that passed the checks and waits to be copied. `type` points at one of the media type
// constants and is not owned.
struct MediaCandidate
{
    QString path;
    const char* type = nullptr;
};

// Reads a member leniently: a missing or null one, or an `object` that is no object, gives empty
// text; a string is trimmed; anything else gives its JSON text, so the number 42 reads as "42".
QString textOf(const ordered_json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>()).trimmed();
    return QString::fromStdString(found->dump()).trimmed();
}

// The last component of a path written on either platform.
QString lastComponent(const QString& path)
{
    // Whichever separator comes last wins: in C:\pics\a.jpg the slash search gives -1 and the
    // backslash search 7, which leaves a.jpg. With neither, the whole text is the name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Hashes the file as a stream, without loading it whole, and gives lowercase hex, the form
// restoreMediaFile compares with. None when the file cannot be opened or read.
std::optional<QByteArray> fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

// The source path comes from the payload, so only one to five letters or digits of its extension
// reach a file name: "photo.JPEG" gives ".jpeg". A missing or unfit extension falls back to ".png"
// for a logo and ".jpg" for a photo.
QString safeExtension(const QString& sourcePath, const char* type)
{
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9]{1,5}$"));
    const QString name = lastComponent(sourcePath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).trimmed().toLower();
    if (allowed.match(extension).hasMatch())
        return QLatin1Char('.') + extension;
    return QString::fromLatin1(qstrcmp(type, kWorkshopLogoType) == 0 ? ".png" : ".jpg");
}

} // namespace

// Used in both directions: write hands the list to the export, and mergedSettingsForImport takes
// nothing else from a payload. A setting that should travel with a backup has to be added here.
const QStringList& cloudSyncableSettingKeys()
{
    static const QStringList keys = {
        QStringLiteral("workshopName"), QStringLiteral("workshopPhone"), QStringLiteral("workshopAddress"),
        QStringLiteral("workshopStoreSlug"), QStringLiteral("onlineStoreName"), QStringLiteral("onlineStoreSlugLocked"),
        QStringLiteral("onlineStoreCategoriesJson"), QStringLiteral("onlineStoreProductsJson"),
        QStringLiteral("onlineStoreBannersJson"), QStringLiteral("workshopLogoPath"),
        QStringLiteral("trackingPagePrimaryColorValue"), QStringLiteral("onlineStorePrimaryColorValue"),
        QStringLiteral("onlineStoreAccentColorValue"), QStringLiteral("whatsappMessageTemplatesJsonV1"),
        QStringLiteral("whatsappDeviceFollowUpEnabled"), QStringLiteral("whatsappDeviceFollowUpDelayDays"),
        QStringLiteral("whatsappDeviceFollowUpSentTicketsJsonV1"), QStringLiteral("printReceiptNote"),
        QStringLiteral("countryCode"), QStringLiteral("currencyCode"), QStringLiteral("currencyLocale"),
        QStringLiteral("defaultDialCode"), QStringLiteral("manualCurrencyEnabled"), QStringLiteral("manualCurrencyCode"),
        QStringLiteral("numberDateFormatPreference"), QStringLiteral("dashboardQuickActionOrderV1"),
        QStringLiteral("ticketSequence"), QStringLiteral("collectionReceiptSequence"),
        QStringLiteral("retailSaleReceiptSequence"), QStringLiteral("inventorySaleReceiptSequence"),
        QStringLiteral("technicianDirectoryJson"),
    };
    return keys;
}

// mergedSettingsForImport puts the local values of these keys back after the carried ones. No key
// here is also in cloudSyncableSettingKeys; a key in both would lose its carried value on import.
const QStringList& deviceScopedSettingKeys()
{
    static const QStringList keys = {
        QStringLiteral("selectedPrinterMac"), QStringLiteral("selectedDesktopPrinterUrl"),
        QStringLiteral("selectedDesktopPrinterName"), QStringLiteral("secondaryPrinterEnabled"),
        QStringLiteral("secondaryPrinterRole"), QStringLiteral("secondarySelectedPrinterMac"),
        QStringLiteral("secondarySelectedDesktopPrinterUrl"), QStringLiteral("secondarySelectedDesktopPrinterName"),
        QStringLiteral("desktopBarcodeScannerMode"), QStringLiteral("desktopBarcodeScannerName"),
        QStringLiteral("desktopBarcodeScannerAutoFocus"), QStringLiteral("desktopBarcodeScannerLastTestCode"),
        QStringLiteral("desktopBarcodeScannerLastTestAtMs"), QStringLiteral("printerPaperWidthMm"),
        QStringLiteral("printerLabelSizeId"), QStringLiteral("secondaryPrinterPaperWidthMm"),
        QStringLiteral("secondaryPrinterLabelSizeId"), QStringLiteral("printPreviewBeforePrint"),
    };
    return keys;
}

// Takes a list, or a string holding the JSON text of a list, as the devices table stores it.
// Elements are trimmed and empty ones dropped; an element that is not a string gives its JSON
// text. Any other value gives an empty list.
QStringList decodeStringList(const ordered_json& value)
{
    QStringList paths;
    if (value.is_array()) {
        for (const ordered_json& element : value) {
            const QString text = element.is_string() ? QString::fromStdString(element.get<std::string>()).trimmed()
                                                     : QString::fromStdString(element.dump()).trimmed();
            if (!text.isEmpty())
                paths.append(text);
        }
        return paths;
    }
    if (!value.is_string())
        return paths;
    const std::string text = QString::fromStdString(value.get<std::string>()).trimmed().toStdString();
    if (text.empty())
        return paths;
    // Within the limits the import keeps; a stored list past them reads as no list.
    const std::optional<ordered_json> parsed = parseJsonTextInValue(text);
    if (!parsed)
        qWarning().noquote() << "A stored list of paths is past the JSON limits and is read as empty";
    // Called again for a parsed array only, so the nesting goes one level deep: a string inside
    // the list is a path and is not parsed once more.
    return parsed && parsed->is_array() ? decodeStringList(*parsed) : paths;
}

// Values keep their JSON types, and keys the input lacks are not created. The result follows the
// order of the key list, not that of the input.
ordered_json cloudSyncableSettingsOnly(const ordered_json& value)
{
    ordered_json kept = ordered_json::object();
    if (!value.is_object())
        return kept;
    for (const QString& key : cloudSyncableSettingKeys()) {
        const auto found = value.find(key.toStdString());
        if (found != value.end())
            kept[key.toStdString()] = *found;
    }
    return kept;
}

void write(AppDatabase& store, QIODevice& out, const MediaRules& rules, const WriteOptions& options)
{
    write(store.database(), out, rules, options);
}

void write(SqlConnection& connection, QIODevice& out, const MediaRules& rules, const WriteOptions& options)
{
    ExportShape shape;
    shape.settingsKeys = cloudSyncableSettingKeys();
    shape.appendix = [&](SqlConnection& db, ExportJsonWriter& w) {
        // The files to carry, in the order of the tickets and their photos, the logo last; a
        // path shared by tickets goes once.
        std::vector<MediaCandidate> candidates;
        QSet<QString> taken;
        // A path is accepted once and only if its rule approves it. A rule that is not set counts
        // as a refusal, so no file of that kind is carried.
        const auto offer = [&](const QString& raw, const char* type, const std::function<bool(const QString&)>& managed) {
            const QString path = raw.trimmed();
            if (path.isEmpty() || taken.contains(path) || !managed || !managed(path))
                return;
            const QFileInfo info(path);
            // An empty file would be no use to the reader: restoreMediaFile refuses an entry whose
            // base64 is empty.
            if (!info.isFile() || info.size() <= 0)
                return;
            taken.insert(path);
            candidates.push_back({path, type});
        };
        {
            SqlStatement st(db, QStringLiteral("SELECT imagePaths FROM devices ORDER BY id"));
            while (st.step()) {
                const QString text = st.columnText(0);
                // The column holds JSON text, so it is wrapped as a JSON string for
                // decodeStringList to parse.
                for (const QString& path : decodeStringList(ordered_json(text.toStdString())))
                    offer(path, kDeviceImageType, rules.isManagedDeviceImage);
            }
        }
        {
            SqlStatement st(db, QStringLiteral("SELECT value FROM settings WHERE key = 'workshopLogoPath'"));
            if (st.step())
                offer(st.columnText(0), kWorkshopLogoType, rules.isManagedWorkshopLogo);
        }

        // The member is opened by the first readable file, so a backup that carries no media has
        // no "mediaFiles" at all.
        bool listOpen = false;
        for (const MediaCandidate& candidate : candidates) {
            // The file is read twice because "sha256" is written ahead of "base64", so the digest
            // must be known before the contents are streamed. An unreadable file can still be
            // skipped here, since nothing of its entry has been written yet.
            const std::optional<QByteArray> digest = fileDigest(candidate.path);
            QFile file(candidate.path);
            if (!digest || !file.open(QIODevice::ReadOnly)) {
                qWarning().noquote() << "Backup media skipped (unreadable):" << lastComponent(candidate.path);
                continue;
            }
            if (!listOpen) {
                w.key("mediaFiles");
                w.beginArray();
                listOpen = true;
            }
            w.beginObject();
            w.key("type");
            w.string(candidate.type);
            w.key("sourcePath");
            w.string(candidate.path.toStdString());
            w.key("fileName");
            w.string(lastComponent(candidate.path).toStdString());
            w.key("sha256");
            w.string(digest->toStdString());
            w.key("base64");
            w.beginRawString();
            QCryptographicHash check(QCryptographicHash::Sha256);
            while (!file.atEnd()) {
                const QByteArray piece = file.read(kMediaChunkBytes);
                // The entry is already partly written and cannot be taken back, so a failure from
                // here on ends the export with an exception instead of skipping the file. What has
                // reached `out` by then is not a complete document.
                if (piece.isEmpty() && file.error() != QFileDevice::NoError)
                    throw std::runtime_error("A media file could not be read: " + lastComponent(candidate.path).toStdString());
                check.addData(piece);
                // For 200000 bytes the first piece of 196608 encodes to 262144 characters without
                // padding. The last 3392 bytes give 4524 with one "=", and together they are the
                // 266668 characters that encoding the whole file at once would give.
                const QByteArray encoded = piece.toBase64();
                w.rawStringPiece(std::string_view(encoded.constData(), size_t(encoded.size())));
            }
            // A file that changed between the digest and the copy would carry a wrong digest.
            if (check.result().toHex() != *digest)
                throw std::runtime_error("A media file changed while it was backed up: " + lastComponent(candidate.path).toStdString());
            w.endRawString();
            w.endObject();
            w.flushWhenFull();
        }
        if (listOpen)
            w.endArray();

        w.key("cloudMeta");
        w.beginObject();
        w.key("app");
        w.string("korvanta");
        w.key("syncedAt");
        // A valid time from the caller is used as given; otherwise the moment of writing is taken.
        const QDateTime syncedAt = options.syncedAt.isValid() ? options.syncedAt : QDateTime::currentDateTime();
        w.string(syncedAt.toString(Qt::ISODateWithMs).toStdString());
        w.key("localDataVersionMs");
        w.integer(options.localDataVersionMs);
        w.endObject();
    };
    exportShapedJsonTo(connection, out, options.indent, options.progress, shape);
}

// Writes one media entry into this installation's folder and returns the absolute path of the
// file. Any refusal is logged with its reason and gives none, so a bad entry does not stop the
// restore.
std::optional<QString> restoreMediaFile(const ordered_json& entry, const QString& documentsDirectory)
{
    const QString type = textOf(entry, "type");
    const QString sourcePath = textOf(entry, "sourcePath");
    const QString base64 = textOf(entry, "base64");
    const char* kind = type == QLatin1String(kDeviceImageType)    ? kDeviceImageType
                       : type == QLatin1String(kWorkshopLogoType) ? kWorkshopLogoType
                                                                  : nullptr;
    const auto refuse = [&](const char* why) -> std::optional<QString> {
        qWarning().noquote() << "Restored media entry skipped (" << why << "):" << lastComponent(sourcePath);
        return std::nullopt;
    };
    if (sourcePath.isEmpty() || base64.isEmpty() || !kind)
        return refuse("incomplete");
    // Characters outside Latin-1 turn into "?", which is not in the Base64 alphabet, so they make
    // the decoding fail too.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Whole groups of four characters are required as well, so a text cut in the middle of a group
    // is refused even where the rest would decode.
    if (!decoded || decoded.decoded.isEmpty() || base64.size() % 4 != 0)
        return refuse("invalid Base64");
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toHex());
    // The digest is optional: an entry without one is accepted, while one that has it must match,
    // in either letter case.
    const QString claimed = textOf(entry, "sha256").toLower();
    if (!claimed.isEmpty() && claimed != digest)
        return refuse("digest mismatch");
    if (documentsDirectory.trimmed().isEmpty())
        return refuse("no documents folder");

    // Comparing the pointers is enough, since `kind` was set above from these same constants.
    const bool logo = kind == kWorkshopLogoType;
    const QString folder = QDir(documentsDirectory).filePath(QString::fromLatin1(logo ? kWorkshopLogoFolder : kDeviceImageFolder));
    // The name comes from the contents: a photo whose digest starts with 0123456789ab and whose
    // source is /old/p.JPG becomes cloud_img_0123456789ab.jpg. Restoring the same payload again
    // therefore leads to the same file.
    const QString name = QString::fromLatin1(logo ? "cloud_logo_" : "cloud_img_") + digest.left(12) + safeExtension(sourcePath, kind);
    const QString target = QDir(folder).filePath(name);
    // The target must lie inside the folder and directly in it, not in a subfolder, because
    // keepManagedImagePaths and keepManagedLogoPath later drop any path that does not.
    if (!Paths::isInsideFolder(folder, target) || QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return refuse("outside its folder");
    if (!QDir().mkpath(folder))
        return refuse("folder not created");
    // A file already under this name is taken to be the same contents and is not rewritten.
    // QSaveFile puts the target in place only on commit, so an interrupted write leaves no partial
    // file for a later restore to find here.
    if (!QFileInfo::exists(target)) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(decoded.decoded) != decoded.decoded.size() || !file.commit())
            return refuse("not written");
    }
    return QFileInfo(target).absoluteFilePath();
}

namespace {

QString mediaFolder(const QString& documentsDirectory, const char* folder)
{
    return QDir(documentsDirectory).filePath(QString::fromLatin1(folder));
}

} // namespace

// Points the photos of one device at their restored files and drops those outside the photo
// folder; returns how many were dropped. With /old/a.jpg restored and /old/b.jpg not, the first
// becomes its local path, the second goes, and the result is 1.
int keepManagedImagePaths(ordered_json& device, const RestoredMedia& restored, const QString& documentsDirectory)
{
    if (!device.is_object())
        return 0;
    const auto found = device.find("imagePaths");
    if (found == device.end() || found->is_null())
        return 0;
    const QString folder = mediaFolder(documentsDirectory, kDeviceImageFolder);
    const QStringList paths = decodeStringList(*found);
    ordered_json kept = ordered_json::array();
    int dropped = 0;
    for (const QString& path : paths) {
        // A path with no restored file stands for itself: it may already name a photo of this
        // installation.
        const QString local = restored.value(path, path);
        // Without a documents folder the media folder would be a relative path, taken from the
        // current directory, so each photo is dropped instead.
        if (documentsDirectory.trimmed().isEmpty() || !Paths::isDirectlyInsideFolder(folder, local)) {
            ++dropped;
            continue;
        }
        kept.push_back(local.toStdString());
    }
    // A row without photos keeps its value as it came; one with photos holds the JSON text of
    // the list, as the ticket form writes it.
    if (!paths.isEmpty())
        *found = kept.dump();
    return dropped;
}

// The same rule for the logo: returns 1 when its path had to be cleared, and 0 when it was kept or
// there was none.
int keepManagedLogoPath(ordered_json& settings, const RestoredMedia& restored, const QString& documentsDirectory)
{
    if (!settings.is_object())
        return 0;
    const QString logo = textOf(settings, "workshopLogoPath");
    if (logo.isEmpty())
        return 0;
    const QString local = restored.value(logo, logo);
    if (!documentsDirectory.trimmed().isEmpty()
        && Paths::isDirectlyInsideFolder(mediaFolder(documentsDirectory, kWorkshopLogoFolder), local)) {
        settings["workshopLogoPath"] = local.toStdString();
        return 0;
    }
    // Blanked rather than removed: the member stays among the carried settings, so
    // mergedSettingsForImport puts the empty text over the local value.
    settings["workshopLogoPath"] = std::string();
    return 1;
}

// Later layers win: local settings, carried syncable ones, local device settings, then `extra`.
// With "IQ" stored locally and "SA" carried, countryCode becomes "SA", while a carried
// printerPaperWidthMm is ignored and the local width stays.
ordered_json mergedSettingsForImport(const ordered_json& carried, const QHash<QString, QString>& localSettings,
                                     const std::vector<std::pair<QString, QString>>& extra)
{
    ordered_json merged = ordered_json::object();
    for (auto it = localSettings.cbegin(); it != localSettings.cend(); ++it)
        merged[it.key().toStdString()] = it.value().toStdString();
    if (carried.is_object()) {
        for (const QString& key : cloudSyncableSettingKeys()) {
            const auto found = carried.find(key.toStdString());
            if (found == carried.end())
                continue;
            // The merged settings are all text, so another type goes in as its JSON text: true
            // becomes "true" and 5 becomes "5".
            merged[key.toStdString()] = found->is_string() ? *found : ordered_json(found->dump());
        }
    }
    // A device key with no local value is written as empty text.
    for (const QString& key : deviceScopedSettingKeys())
        merged[key.toStdString()] = localSettings.value(key).toStdString();
    for (const auto& [key, value] : extra)
        merged[key.toStdString()] = value.toStdString();
    return merged;
}

namespace {

constexpr const char* kMediaMember = "mediaFiles";

// A payload read member by member into one import: its rows written as they come, its media
// entries' files written as they come, its settings kept for the end, where the records are
// pointed at the restored files and the settings merged before the commit.
class PayloadRestore final : public JsonMemberReader
{
public:
    // Keeps references to the import and the options, so both must outlive this reader up to the
    // end of finish. The devices table index is looked up once because element compares it for
    // each row.
    PayloadRestore(DocumentImport& import, const RestoreOptions& options)
        : m_import(import), m_options(options), m_devices(DocumentImport::tableOf("devices"))
    {
    }

    // Settings are taken whole since they are merged only at the end. Tables and media come
    // element by element, so a long list need not be held at once. Names that are neither are
    // skipped.
    Take member(const std::string& name) override
    {
        if (name == "version" || name == "settings")
            return Take::Whole;
        if (name == kMediaMember)
            return Take::Elements;
        return DocumentImport::tableOf(name) >= 0 ? Take::Elements : Take::Skip;
    }

    // Also receives a table or media member that turned out not to be a list; such a media member
    // is ignored.
    void value(const std::string& name, ordered_json& value) override
    {
        if (name == "version")
            m_import.setVersion(value);
        else if (name == "settings")
            m_carried = std::move(value);
        else if (name != kMediaMember)
            m_import.setTableValue(DocumentImport::tableOf(name), value);  // a member that is not a list
    }

    void element(const std::string& name, std::size_t position, ordered_json& element) override
    {
        if (name == kMediaMember) {
            restoreEntry(element);
            return;
        }
        const int table = DocumentImport::tableOf(name);
        // Must happen before addRow, which stores the element. The paths are still those of the
        // payload at this point; finish corrects them.
        if (table == m_devices)
            listAsText(element);
        m_import.addRow(table, position, element);
    }

    // How many record paths were dropped for lying outside this installation's media folders.
    int finish()
    {
        // The paths come first: the logo must be corrected in m_carried before the merge copies
        // it. Call this once, after the whole payload has been read, since m_restored is complete
        // only then.
        const int dropped = keepDevicesInManagedMedia() + keepManagedLogoPath(m_carried, m_restored, m_options.documentsDirectory);
        m_import.setSettings(mergedSettingsForImport(m_carried, m_options.localSettings, m_options.alongside));
        // Runs with the rows and settings handed over but the import not yet finished; if it
        // throws, m_import.finish() is not reached.
        if (m_options.beforeCommit)
            m_options.beforeCommit();
        m_import.finish();
        if (dropped > 0)
            qWarning().noquote() << "Restore: cleared" << dropped << "media paths outside this installation's folders";
        return dropped;
    }

private:
    void restoreEntry(const ordered_json& entry)
    {
        if (!entry.is_object())
            return;
        // Trimmed by textOf just as decodeStringList trims the paths of the rows, so both sides
        // agree on the key in m_restored.
        const QString source = textOf(entry, "sourcePath");
        if (source.isEmpty())
            return;
        // A later entry for the same source replaces an earlier one.
        if (const std::optional<QString> written = restoreMediaFile(entry, m_options.documentsDirectory))
            m_restored.insert(source, *written);
    }

    // A ticket's photo list given as a list rather than as its JSON text is stored as the text,
    // as the ticket form writes it.
    static void listAsText(ordered_json& device)
    {
        if (!device.is_object())
            return;
        const auto found = device.find("imagePaths");
        if (found == device.end() || !found->is_array())
            return;
        // Going through decodeStringList also trims the paths and drops empty ones before the list
        // becomes text.
        ordered_json list = ordered_json::array();
        for (const QString& path : decodeStringList(*found))
            list.push_back(path.toStdString());
        *found = list.dump();
    }

    // The ticket rows already written point at their restored photos, and keep only the paths
    // inside the photo folder (keepManagedImagePaths). The media entries come after the rows in
    // a payload, so this runs once all are in, over the rows with photos only; it runs even when
    // no file was restored, since a row may name a file elsewhere that was never carried.
    int keepDevicesInManagedMedia()
    {
        SqlConnection& db = m_import.connection();
        // Changes are collected first and written once the SELECT is closed, so the table is not
        // updated under a running query.
        std::vector<std::pair<qint64, std::string>> changed;
        int dropped = 0;
        {
            SqlStatement st(db, QStringLiteral("SELECT id, imagePaths FROM devices WHERE imagePaths IS NOT NULL "
                                               "AND imagePaths NOT IN ('', '[]')"));
            while (st.step()) {
                // A view into the current row, valid only until the next step; the JSON value
                // below takes its own copy.
                const std::string_view stored = st.columnUtf8(1);
                ordered_json device = {{"imagePaths", std::string(stored)}};
                dropped += keepManagedImagePaths(device, m_restored, m_options.documentsDirectory);
                // Either the stored text left as it was or the dump of the kept list, so it is a
                // string in both cases.
                const std::string& now = device["imagePaths"].get_ref<const std::string&>();
                // The comparison is by text, so a list that keeps the same paths but was spaced
                // differently is rewritten too.
                if (now != stored)
                    changed.emplace_back(st.columnInteger(0), now);
            }
        }
        SqlStatement update(db, QStringLiteral("UPDATE devices SET imagePaths = ? WHERE id = ?"));
        for (const auto& [id, paths] : changed) {
            update.reset();
            update.bindUtf8(1, paths).bind(2, SqlValue(id)).run();
        }
        return dropped;
    }

    DocumentImport& m_import;
    const RestoreOptions& m_options;
    const int m_devices;
    // Stays null when the payload has no settings; the merge then uses the local values and
    // `alongside` only.
    ordered_json m_carried;
    RestoredMedia m_restored;
};

// The facts of a payload gathered while its text is read: each record list's elements counted
// (each built alone, in outline, for the record rule), the settings and the metadata kept, the members on
// the way to the payload put in place.
class PayloadFactsReader final : public JsonMemberReader
{
public:
    // `outside` starts as an empty object, so it is one even when nothing around the payload is
    // reported.
    explicit PayloadFactsReader(PayloadScan& scan) : m_scan(scan) { m_scan.outside = ordered_json::object(); }

    // Only the core record lists are read, in outline; other members, media included, are skipped
    // without being built.
    Take member(const std::string& name) override
    {
        if (name == "settings" || name == "cloudMeta")
            return Take::Whole;
        return isRecordList(name) ? Take::Outline : Take::Skip;
    }
    // The record rule reads an element's kind and its id only.
    bool keepsInOutline(const std::string& name) const override { return name == "id"; }
    void value(const std::string& name, ordered_json& value) override
    {
        if (name == "settings")
            m_scan.facts.settings = std::move(value);
        else if (name == "cloudMeta")
            m_scan.facts.cloudMeta = std::move(value);
    }
    // listedRows counts each element, records only those the sync rule accepts, so the two differ
    // when a list holds entries that are not records.
    void element(const std::string&, std::size_t, ordered_json& element) override
    {
        ++m_scan.facts.listedRows;
        if (CloudSyncRules::countsAsRecord(element))
            ++m_scan.facts.records;
    }
    // `at` is the chain of names down to the value and must not be empty. For {"a", "b"} the
    // object "a" is created if needed and the value is stored in it as "b".
    void outside(const std::vector<std::string>& at, ordered_json& value) override
    {
        ordered_json* place = &m_scan.outside;
        for (std::size_t i = 0; i + 1 < at.size(); ++i) {
            ordered_json& next = (*place)[at[i]];
            // Covers a member just created as null and one holding another type, which is replaced
            // by an object.
            if (!next.is_object())
                next = ordered_json::object();
            place = &next;
        }
        (*place)[at.back()] = std::move(value);
    }

private:
    static bool isRecordList(const std::string& name)
    {
        const auto& keys = CloudSyncRules::coreListKeys();
        return std::any_of(keys.begin(), keys.end(), [&name](const char* key) { return name == key; });
    }

    PayloadScan& m_scan;
};

// The elements of the payload's table lists, whatever they hold: what the import's progress
// counts through.
long long listedElementCount(const ordered_json& payload)
{
    // A table that is missing or is not a list adds nothing.
    long long elements = 0;
    for (const auto& [member, table] : DatabaseJson::exportedTables()) {
        const auto found = payload.find(member.toStdString());
        if (found != payload.end() && found->is_array())
            elements += static_cast<long long>(found->size());
    }
    return elements;
}

// A payload held in memory, handed to a member reader as a text's would be.
void readMembersOf(ordered_json& payload, JsonMemberReader& reader)
{
    if (!payload.is_object())
        throw ImportError(QStringLiteral("the document is not a JSON object"));
    for (auto& [name, value] : payload.items()) {
        // The values are handed over as mutable references, and a reader may move them out, so the
        // payload is not to be used again afterwards.
        const std::string key = name;
        switch (reader.member(key)) {
        case JsonMemberReader::Take::Skip:
            break;
        case JsonMemberReader::Take::Whole:
            reader.value(key, value);
            break;
        case JsonMemberReader::Take::Elements:
        case JsonMemberReader::Take::Outline:
        case JsonMemberReader::Take::Count:
            // A member expected to be a list but holding something else goes to value as a whole,
            // the case PayloadRestore::value passes to setTableValue.
            if (!value.is_array()) {
                reader.value(key, value);
                break;
            }
            std::size_t position = 0;
            // Positions start at 1, so after the loop `position` is also the number of elements, 0
            // for an empty list.
            for (ordered_json& element : value)
                reader.element(key, ++position, element);
            reader.endElements(key, position);
            break;
        }
    }
}

} // namespace

// `route` names the members that lead to the payload inside the text. Media files are written
// while the text is read, ahead of the import's finish, so a later error does not remove them.
// Returns the number of media paths dropped.
int restore(SqlConnection& db, QIODevice& text, const std::vector<std::string>& route, const RestoreOptions& options)
{
    DocumentImport import(db, options.progress, options.totalRows);
    PayloadRestore payload(import, options);
    bool found = false;
    try {
        found = readJsonMembers(text, route, payload).found;
    } catch (const JsonStreamError& e) {
        // The length of the route goes along, so that the error can be placed relative to the
        // payload and not to the whole text.
        throw importErrorAt(e, route.size());
    }
    if (!found)
        throw ImportError(QStringLiteral("the document is not a JSON object"));
    return payload.finish();
}

// The payload is taken by value because reading moves the settings out and rewrites photo lists; a
// caller that passes a copy keeps its own document unchanged.
int restore(SqlConnection& db, ordered_json payload, const RestoreOptions& options)
{
    if (!payload.is_object())
        throw ImportError(QStringLiteral("the document is not a JSON object"));
    // A copy, so that the total can be filled in when the caller gave none. The reader keeps a
    // reference to it, so it must stay alive until finish returns.
    RestoreOptions counted = options;
    if (counted.totalRows <= 0)
        counted.totalRows = listedElementCount(payload);
    DocumentImport import(db, counted.progress, counted.totalRows);
    PayloadRestore reader(import, counted);
    readMembersOf(payload, reader);
    return reader.finish();
}

// Reads the text without touching a database. When no payload is found at the route, `found` is
// false and the facts hold whatever was gathered, so check it first.
PayloadScan scanPayloadText(QIODevice& text, const std::vector<std::string>& route)
{
    PayloadScan scan;
    PayloadFactsReader reader(scan);
    const JsonMembersRead read = scanJsonOutline(text, route, reader);
    scan.topIsObject = read.topIsObject;
    scan.found = read.found;
    if (scan.found) {
        // The route's objects are there even when they hold nothing but the payload.
        ordered_json* place = &scan.outside;
        // The last name is left out, since it is the payload itself: for {"data", "backup"} only
        // "data" is ensured. Objects the reader has already filled are kept, and an empty route
        // does nothing.
        for (std::size_t i = 0; i + 1 < route.size(); ++i) {
            ordered_json& next = (*place)[route[i]];
            if (!next.is_object())
                next = ordered_json::object();
            place = &next;
        }
    }
    return scan;
}

} // namespace BackupPayload
