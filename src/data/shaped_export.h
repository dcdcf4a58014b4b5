#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <string_view>

class AppDatabase;
class QIODevice;
class SqlConnection;

// The writer an export hands to its appendix: members and values after the settings, written
// into the same text as the tables (see ExportShape).
class ExportJsonWriter
{
public:
    virtual ~ExportJsonWriter() = default;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void string(std::string_view text) = 0;
    virtual void integer(long long value) = 0;
    // A text value written piece by piece, for long texts that need no escaping (Base64).
    virtual void beginRawString() = 0;
    virtual void rawStringPiece(std::string_view piece) = 0;
    virtual void endRawString() = 0;
    // Hands what is buffered to the device once enough has gathered.
    virtual void flushWhenFull() = 0;
};

// How a streamed export differs from the plain database document.
struct ExportShape
{
    // Only these settings rows, in this order, and no `settings` member when none of them
    // exists; all rows but the installation secrets when unset.
    std::optional<QStringList> settingsKeys;
    // Further members after the settings, written inside the export's read transaction, so
    // that what the appendix reads shows the same moment as the tables.
    std::function<void(SqlConnection&, ExportJsonWriter&)> appendix;
};

// JsonBackup::exportJsonTo in another shape: the same tables, streamed the same way.
void exportShapedJsonTo(AppDatabase& store, QIODevice& out, int indent,
                        const std::function<void(long long, long long)>& progress, const ExportShape& shape);
// The same over a connection of the caller's, such as a worker's own read-only connection to
// the store file: its read transaction is one WAL snapshot, so the interface thread's
// connection goes on writing meanwhile.
void exportShapedJsonTo(SqlConnection& db, QIODevice& out, int indent,
                        const std::function<void(long long, long long)>& progress, const ExportShape& shape);

// JsonBackup::importJsonText over a connection of the caller's.
void importJsonTextOn(SqlConnection& db, std::string_view text,
                      const std::function<void(long long, long long)>& progress = {});
// The same read from a device as it is parsed (a backup file of any size, never held whole).
// `totalRows`: the elements of its table lists when known (for `progress`), else 0.
void importJsonDeviceOn(SqlConnection& db, QIODevice& text, const std::function<void(long long, long long)>& progress = {},
                        qint64 totalRows = 0);

// JsonBackup::importJson over a connection of the caller's to the store file (a worker's own,
// read-write): the same checks and the one transaction, while the interface thread's
// connection reads the old rows until it commits.
void importJsonOn(SqlConnection& db, const nlohmann::ordered_json& document,
                  const std::function<void(long long, long long)>& progress = {});
