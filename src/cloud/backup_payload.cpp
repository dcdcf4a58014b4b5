#include "cloud/backup_payload.h"

#include "cloud/sync_rules.h"
#include "data/app_database.h"
#include "data/database_json.h"
#include "data/json_limits.h"
#include "data/shaped_export.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

#include <vector>

using nlohmann::ordered_json;

namespace BackupPayload {

namespace {

// Read in pieces of a multiple of three bytes, so that each piece encodes without padding.
constexpr qint64 kMediaChunkBytes = 3 * 64 * 1024;

struct MediaCandidate
{
    QString path;
    const char* type = nullptr;
};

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
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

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
    return parsed && parsed->is_array() ? decodeStringList(*parsed) : paths;
}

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
        const auto offer = [&](const QString& raw, const char* type, const std::function<bool(const QString&)>& managed) {
            const QString path = raw.trimmed();
            if (path.isEmpty() || taken.contains(path) || !managed || !managed(path))
                return;
            const QFileInfo info(path);
            if (!info.isFile() || info.size() <= 0)
                return;
            taken.insert(path);
            candidates.push_back({path, type});
        };
        {
            SqlStatement st(db, QStringLiteral("SELECT imagePaths FROM devices ORDER BY id"));
            while (st.step()) {
                const QString text = st.columnText(0);
                for (const QString& path : decodeStringList(ordered_json(text.toStdString())))
                    offer(path, kDeviceImageType, rules.isManagedDeviceImage);
            }
        }
        {
            SqlStatement st(db, QStringLiteral("SELECT value FROM settings WHERE key = 'workshopLogoPath'"));
            if (st.step())
                offer(st.columnText(0), kWorkshopLogoType, rules.isManagedWorkshopLogo);
        }

        bool listOpen = false;
        for (const MediaCandidate& candidate : candidates) {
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
                if (piece.isEmpty() && file.error() != QFileDevice::NoError)
                    throw std::runtime_error("A media file could not be read: " + lastComponent(candidate.path).toStdString());
                check.addData(piece);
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
        const QDateTime syncedAt = options.syncedAt.isValid() ? options.syncedAt : QDateTime::currentDateTime();
        w.string(syncedAt.toString(Qt::ISODateWithMs).toStdString());
        w.key("localDataVersionMs");
        w.integer(options.localDataVersionMs);
        w.endObject();
    };
    exportShapedJsonTo(connection, out, options.indent, options.progress, shape);
}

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
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || base64.size() % 4 != 0)
        return refuse("invalid Base64");
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toHex());
    const QString claimed = textOf(entry, "sha256").toLower();
    if (!claimed.isEmpty() && claimed != digest)
        return refuse("digest mismatch");
    if (documentsDirectory.trimmed().isEmpty())
        return refuse("no documents folder");

    const bool logo = kind == kWorkshopLogoType;
    const QString folder = QDir(documentsDirectory).filePath(QString::fromLatin1(logo ? kWorkshopLogoFolder : kDeviceImageFolder));
    const QString name = QString::fromLatin1(logo ? "cloud_logo_" : "cloud_img_") + digest.left(12) + safeExtension(sourcePath, kind);
    const QString target = QDir(folder).filePath(name);
    if (!Paths::isInsideFolder(folder, target) || QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return refuse("outside its folder");
    if (!QDir().mkpath(folder))
        return refuse("folder not created");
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
        const QString local = restored.value(path, path);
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
    settings["workshopLogoPath"] = std::string();
    return 1;
}

int restoreMediaFilesInPayload(ordered_json& payload, const QString& documentsDirectory)
{
    if (!payload.is_object())
        return 0;
    RestoredMedia moved;
    if (const auto media = payload.find("mediaFiles"); media != payload.end()) {
        if (media->is_array()) {
            for (const ordered_json& entry : *media) {
                if (!entry.is_object())
                    continue;
                const QString source = textOf(entry, "sourcePath");
                if (source.isEmpty())
                    continue;
                if (const std::optional<QString> written = restoreMediaFile(entry, documentsDirectory))
                    moved.insert(source, *written);
            }
        }
        payload.erase("mediaFiles");
    }
    int dropped = 0;
    if (const auto devices = payload.find("devices"); devices != payload.end() && devices->is_array()) {
        for (ordered_json& device : *devices)
            dropped += keepManagedImagePaths(device, moved, documentsDirectory);
    }
    if (const auto settings = payload.find("settings"); settings != payload.end())
        dropped += keepManagedLogoPath(*settings, moved, documentsDirectory);
    if (dropped > 0)
        qWarning().noquote() << "Restore: cleared" << dropped << "media paths outside this installation's folders";
    return dropped;
}

void mergeSettingsForImport(ordered_json& payload, const QHash<QString, QString>& localSettings,
                            const std::vector<std::pair<QString, QString>>& extra)
{
    ordered_json merged = ordered_json::object();
    for (auto it = localSettings.cbegin(); it != localSettings.cend(); ++it)
        merged[it.key().toStdString()] = it.value().toStdString();
    const auto carried = payload.find("settings");
    if (carried != payload.end() && carried->is_object()) {
        for (const QString& key : cloudSyncableSettingKeys()) {
            const auto found = carried->find(key.toStdString());
            if (found == carried->end())
                continue;
            merged[key.toStdString()] = found->is_string() ? *found : ordered_json(found->dump());
        }
    }
    for (const QString& key : deviceScopedSettingKeys())
        merged[key.toStdString()] = localSettings.value(key).toStdString();
    for (const auto& [key, value] : extra)
        merged[key.toStdString()] = value.toStdString();
    payload["settings"] = std::move(merged);
}

long long recordCount(const ordered_json& payload)
{
    long long rows = 0;
    if (!payload.is_object())
        return rows;
    for (const auto& [member, table] : DatabaseJson::exportedTables()) {
        const auto found = payload.find(member.toStdString());
        if (found != payload.end())
            rows += CloudSyncRules::restorableRowCount(*found);
    }
    return rows;
}

} // namespace BackupPayload
