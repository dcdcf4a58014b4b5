/*
 * Keeps technician names on tickets and category names on items and in the category directory,
 * matching names by a folded key instead of by id. A public call trims its names and returns early
 * on a blank one, then opens a transaction. Inside it, idsNaming reads the candidate rows and
 * compares keys in C++, and the matching rows are written one by one by id. The helpers in
 * DirectoryStoreRows open no transaction themselves, so several of them can be joined into one
 * change, as the two "Everywhere" operations do.
 */
#include "data/directory_store.h"

#include "data/app_database.h"
#include "data/sql_connection.h"
#include "platform/clock.h"

#include <algorithm>
#include <string>
#include <string_view>

// A named namespace: the unity build joins this file with others that keep file-local
// helpers of the same names.
namespace DirectoryStoreRows {

// The ids of the rows of `table` whose `column` holds the same name as `key`, in id order.
// Table and column names come only from the fixed texts below.
std::vector<qint64> idsNaming(SqlConnection& db, const QString& table, const QString& column, const QString& key,
                              const QString& scope = {})
{
    // The ids are gathered in full before the caller writes, so no update changes a table that is
    // still being read. Callers must rule out a blank key: the query drops NULL and '' but not a
    // text of spaces, whose key is also empty.
    std::vector<qint64> ids;
    const QString scopeCondition = scope.isEmpty() ? QString() : QStringLiteral(" AND scope = ?");
    SqlStatement st(db, QStringLiteral("SELECT id, %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> ''%3 ORDER BY id")
                            .arg(column, table, scopeCondition));
    // The scope is the statement's only parameter, and it exists only when the condition was added
    // above.
    if (!scope.isEmpty())
        st.bind(1, scope);
    // A column names few people or categories over many rows: each distinct stored text is
    // keyed once, and the rows holding it are told by their bytes.
    constexpr size_t kRemembered = 64;
    std::vector<std::pair<std::string, bool>> seen;
    while (st.step()) {
        const std::string_view utf8 = st.columnUtf8(1);
        // Compared as raw bytes, so "Ali" and "ali" take two entries here even though both lead to
        // the same key.
        const auto known = std::find_if(seen.begin(), seen.end(), [utf8](const auto& s) { return s.first == utf8; });
        bool same = false;
        if (known != seen.end()) {
            same = known->second;
        } else {
            // Copied because the remembered entry has to outlive the current row. Past 64 distinct
            // texts nothing more is remembered: a new text is then keyed at each row, which costs
            // time but gives the same ids.
            std::string bytes(utf8);
            same = DirectoryStore::nameKey(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))) == key;
            if (seen.size() < kRemembered)
                seen.emplace_back(std::move(bytes), same);
        }
        if (same)
            ids.push_back(st.columnInteger(0));
    }
    return ids;
}

// Runs in the caller's transaction, so the settings and the ticket changes are kept or dropped
// together.
void writeSettings(SqlConnection& db, const DirectoryStore::SettingRows& settings)
{
    for (const auto& [key, value] : settings)
        db.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"), {key, value});
}

// The result is put into SQL text as a table name, which cannot be bound as a parameter, so it has
// to stay one of these fixed texts.
QString itemsTable(DirectoryStore::CategoryScope scope)
{
    return scope == DirectoryStore::CategoryScope::Retail ? QStringLiteral("retail_products")
                                                          : QStringLiteral("inventory_items");
}

// Stores `category` exactly as given, so the callers trim it first; an empty one clears the
// category. Matching rows are rewritten and stamped even when they already hold that spelling, and
// they count as changed.
int setCategoryIn(SqlConnection& db, DirectoryStore::CategoryScope scope, const QString& category, const QString& currentName,
                  qint64 nowMs)
{
    const QString table = itemsTable(scope);
    SqlStatement update(db, QStringLiteral("UPDATE %1 SET category = ?, updatedAt = ? WHERE id = ?").arg(table));
    int changed = 0;
    for (const qint64 id : idsNaming(db, table, QStringLiteral("category"), DirectoryStore::nameKey(currentName))) {
        // One prepared statement serves all the rows, so it is reset before it takes the next
        // row's values.
        update.reset();
        update.bind(1, category).bind(2, nowMs).bind(3, id).run();
        ++changed;
    }
    return changed;
}

// Only the lowest matching id is respelled, and its createdAt stays. With "parts" stored and
// "Parts" given, that row becomes "Parts" and the answer is 1 row changed, not an id.
qint64 upsertCategoryIn(SqlConnection& db, const QString& name, const QString& scope, qint64 nowMs)
{
    const std::vector<qint64> ids = idsNaming(db, QStringLiteral("category_directory"), QStringLiteral("name"),
                                              DirectoryStore::nameKey(name), scope);
    if (ids.empty()) {
        db.execute(QStringLiteral("INSERT OR REPLACE INTO category_directory (scope, name, createdAt, updatedAt) "
                                  "VALUES (?, ?, ?, ?)"),
                   {scope, name, nowMs, nowMs});
        return db.lastInsertRowId();
    }
    return db.execute(QStringLiteral("UPDATE category_directory SET name = ?, updatedAt = ? WHERE id = ?"),
                      {name, nowMs, ids.front()});
}

// Removes every spelling of the name within the scope: for "Parts", rows holding "parts" and "
// PARTS" go as well. Other scopes keep theirs.
int deleteCategoryIn(SqlConnection& db, const QString& name, const QString& scope)
{
    int deleted = 0;
    for (const qint64 id : idsNaming(db, QStringLiteral("category_directory"), QStringLiteral("name"),
                                     DirectoryStore::nameKey(name), scope))
        deleted += db.execute(QStringLiteral("DELETE FROM category_directory WHERE id = ?"), {id});
    return deleted;
}

} // namespace DirectoryStoreRows

using namespace DirectoryStoreRows;

// Both sides of a comparison must pass through here. For example " ÖMER" and "ömer" both give
// "ömer", while spaces inside a name still count.
QString DirectoryStore::nameKey(const QString& name)
{
    return name.trimmed().toLower();
}

int DirectoryStore::replaceTechnicianProfile(AppDatabase& store, const QString& newName, const QString& phone,
                                             const QString& currentName, const SettingRows& settings,
                                             const std::optional<std::vector<qint64>>& ticketIds,
                                             std::optional<qint64> stampedAt)
{
    const QString n = newName.trimmed();
    const QString c = currentName.trimmed();
    if (n.isEmpty() || c.isEmpty())
        return 0;
    const QString p = phone.trimmed();
    // Read once, so all tickets of one call carry the same update time.
    const qint64 now = stampedAt.value_or(Clock::instance().nowMs());
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    SqlStatement update(db, QStringLiteral("UPDATE devices SET technicianName = ?, technicianPhone = ?, updatedAt = ? "
                                           "WHERE id = ?"));
    int changed = 0;
    // A given list is used as it stands, even an empty one, which means no tickets and not a
    // lookup. The count follows the ids walked and not the rows matched, hence the demand that the
    // caller's list equal the table.
    for (const qint64 id : ticketIds ? *ticketIds
                                     : idsNaming(db, QStringLiteral("devices"), QStringLiteral("technicianName"), nameKey(c))) {
        update.reset();
        update.bind(1, n).bind(2, p).bind(3, now).bind(4, id).run();
        ++changed;
    }
    writeSettings(db, settings);
    transaction.commit();
    return changed;
}

// Takes the same path as replaceTechnicianProfile. Tickets emptied here are not found by a later
// lookup, because idsNaming skips empty names.
int DirectoryStore::clearTechnicianProfile(AppDatabase& store, const QString& name, const SettingRows& settings,
                                           const std::optional<std::vector<qint64>>& ticketIds,
                                           std::optional<qint64> stampedAt)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    const qint64 now = stampedAt.value_or(Clock::instance().nowMs());
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    SqlStatement update(db, QStringLiteral("UPDATE devices SET technicianName = '', technicianPhone = '', "
                                           "technicianNote = '', technicianScheduledAt = NULL, "
                                           "technicianDurationMin = NULL, updatedAt = ? WHERE id = ?"));
    int changed = 0;
    for (const qint64 id : ticketIds ? *ticketIds
                                     : idsNaming(db, QStringLiteral("devices"), QStringLiteral("technicianName"), nameKey(n))) {
        update.reset();
        update.bind(1, now).bind(2, id).run();
        ++changed;
    }
    writeSettings(db, settings);
    transaction.commit();
    return changed;
}

// This text is stored in the directory's scope column and matched there exactly; changing it would
// leave the saved rows out of reach.
QString DirectoryStore::scopeName(CategoryScope scope)
{
    return scope == CategoryScope::Retail ? QStringLiteral("retail") : QStringLiteral("inventory");
}

// Touches the directory alone; items that use the name keep their own spelling.
qint64 DirectoryStore::upsertCategoryDirectory(AppDatabase& store, const QString& name, CategoryScope scope)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const qint64 result = upsertCategoryIn(db, n, scopeName(scope), Clock::instance().nowMs());
    transaction.commit();
    return result;
}

int DirectoryStore::deleteCategoryDirectory(AppDatabase& store, const QString& name, CategoryScope scope)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int deleted = deleteCategoryIn(db, n, scopeName(scope));
    transaction.commit();
    return deleted;
}

// Touches the items alone and leaves the directory rows as they are. Use renameCategoryEverywhere
// to keep the two in step.
int DirectoryStore::renameCategory(AppDatabase& store, CategoryScope scope, const QString& newName, const QString& currentName)
{
    const QString n = newName.trimmed();
    const QString c = currentName.trimmed();
    if (n.isEmpty() || c.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = setCategoryIn(db, scope, n, c, Clock::instance().nowMs());
    transaction.commit();
    return changed;
}

// Clearing twice is harmless: the second call finds no item, since empty categories are never
// matched.
int DirectoryStore::clearCategory(AppDatabase& store, CategoryScope scope, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = setCategoryIn(db, scope, QString(), n, Clock::instance().nowMs());
    transaction.commit();
    return changed;
}

// Renaming to a name already in use merges the two: items of "Screens" join those of "Displays",
// whose own items are not rewritten. The Screens row is deleted, and the Displays row is respelled
// or inserted.
int DirectoryStore::renameCategoryEverywhere(AppDatabase& store, CategoryScope scope, const QString& newName,
                                             const QString& currentName)
{
    const QString n = newName.trimmed();
    const QString c = currentName.trimmed();
    if (n.isEmpty() || c.isEmpty())
        return 0;
    const qint64 now = Clock::instance().nowMs();
    const QString s = scopeName(scope);
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = setCategoryIn(db, scope, n, c, now);
    // For "parts" to "Parts" the keys are equal, and deleting would remove the very row the upsert
    // is about to respell, along with its id and createdAt.
    if (nameKey(n) != nameKey(c))
        deleteCategoryIn(db, c, s);
    upsertCategoryIn(db, n, s, now);
    transaction.commit();
    return changed;
}

// The two counts are independent: a category used on three items but never saved gives 3 and 0. A
// blank name gives 0 and 0.
DirectoryStore::CategoryRemoval DirectoryStore::removeCategoryEverywhere(AppDatabase& store, CategoryScope scope,
                                                                         const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {};
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    CategoryRemoval removal;
    removal.itemsCleared = setCategoryIn(db, scope, QString(), n, Clock::instance().nowMs());
    removal.directoryRowsRemoved = deleteCategoryIn(db, n, scopeName(scope));
    transaction.commit();
    return removal;
}
