#include "data/app_database.h"
#include "data/database_json.h"
#include "data/inventory_records.h"
#include "data/json_limits.h"
#include "data/promotion_records.h"
#include "data/record_fields.h"
#include "data/sql_connection.h"
#include "support/manual_clock.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

// One input: a backup text for the import, and the same bytes as a stored JSON text for the
// records that parse one. Nothing may crash; a document the import accepts must come back
// out of an export and be accepted again, and a refusal must leave the store as it was.

namespace {

AppDatabase& fuzzStore()
{
    // A clock that stands still, so two exports of the same content are the same text.
    static ManualClock clock;
    static std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        AppDatabase::resetForTests(dir->filePath(QStringLiteral("db")));
        // Durability is not what is tried here; without syncs a run tries many more inputs.
        AppDatabase::instance().database().exec(QStringLiteral("PRAGMA synchronous = OFF"));
        return dir;
    }();
    (void)folder;
    return AppDatabase::instance();
}

std::string exportedText(AppDatabase& store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    store.backup().exportJsonTo(buffer, -1);
    return buffer.data().toStdString();
}

[[noreturn]] void fail(const char* what, const std::exception* e)
{
    std::fprintf(stderr, "fuzz failure: %s%s%s\n", what, e ? ": " : "", e ? e->what() : "");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The readers of stored JSON texts.
    const QString stored = QString::fromUtf8(text.data(), qsizetype(text.size()));
    (void)parseStringList(SqlValue(stored));
    InventoryAssemblyModel assembly;
    assembly.componentsJson = stored;
    (void)assembly.components();
    RaffleCampaignModel raffle;
    raffle.winnersJson = stored;
    (void)raffle.winners();
    if (auto parsed = parseJsonWithinDepth(text); parsed && jsonDepth(*parsed) > kMaxJsonDepth)
        fail("a parsed document is deeper than the limit", nullptr);

    // The import.
    AppDatabase& store = fuzzStore();
    const std::string before = exportedText(store);
    bool accepted = false;
    try {
        store.backup().importJsonText(text);
        accepted = true;
    } catch (const ImportError&) {
    } catch (const std::exception& e) {
        fail("the import failed with an error of another kind", &e);
    }
    if (!accepted) {
        if (exportedText(store) != before)
            fail("a refused import changed the store", nullptr);
        return 0;
    }
    try {
        const std::string again = exportedText(store);
        store.backup().importJsonText(again);
        if (exportedText(store) != again)
            fail("an export did not restore to the same content", nullptr);
    } catch (const std::exception& e) {
        fail("an accepted document could not be backed up and restored", &e);
    }
    return 0;
}
