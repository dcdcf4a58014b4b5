#pragma once

#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// The store writes behind the technician and category directories. Technicians and
// categories have no ids: a name is matched trimmed and lower-cased as Qt folds case, the
// rule the merged lists group by (SQLite's TRIM takes spaces only and its LOWER folds ASCII
// letters only, so "ÖMER" or a name with a tab would slip past a SQL condition). The rows are
// found here and updated by id. Every operation is one transaction with the settings rows
// given beside it; a refusal throws and keeps nothing.
namespace DirectoryStore {

using SettingRows = std::vector<std::pair<QString, QString>>;

// The key two spellings of one name share.
QString nameKey(const QString& name);

// The tickets of `currentName` take the new name and phone (both trimmed; an empty phone
// empties theirs); schedule, duration and note stay. Answers the tickets changed; 0 without
// touching the store when a name is blank.
// `ticketIds`, when given, are the ids of every ticket naming the technician, as the caller
// knows them for certain inside its own transaction (a list it holds equal to the table);
// without them the tickets are looked up in the store. `stampedAt`: the tickets' new update
// time (the clock's now when none), which a caller that follows the change itself needs.
int replaceTechnicianProfile(AppDatabase& store, const QString& newName, const QString& phone,
                             const QString& currentName, const SettingRows& settings = {},
                             const std::optional<std::vector<qint64>>& ticketIds = std::nullopt,
                             std::optional<qint64> stampedAt = std::nullopt);
// The tickets of `name` lose their technician: name, phone and note emptied, schedule and
// duration cleared, whatever their status. The settings rows are written also when no
// ticket matched. Answers the tickets changed. `ticketIds` as above.
int clearTechnicianProfile(AppDatabase& store, const QString& name, const SettingRows& settings = {},
                           const std::optional<std::vector<qint64>>& ticketIds = std::nullopt,
                           std::optional<qint64> stampedAt = std::nullopt);

// "inventory" (spare parts, inventory_items) or "retail" (retail_products).
enum class CategoryScope { Inventory, Retail };
QString scopeName(CategoryScope scope);

// The saved name of the scope: the first row with the same key takes the given spelling, or
// a new row is inserted. Answers the new row's id after an insert, else the rows changed; 0
// for a blank name.
qint64 upsertCategoryDirectory(AppDatabase& store, const QString& name, CategoryScope scope);
// Answers the directory rows deleted.
int deleteCategoryDirectory(AppDatabase& store, const QString& name, CategoryScope scope);
// The items of the scope whose category is `currentName` take the new name. Answers the
// items changed.
int renameCategory(AppDatabase& store, CategoryScope scope, const QString& newName, const QString& currentName);
// The items of the scope whose category is `name` get an empty category (never deleted).
int clearCategory(AppDatabase& store, CategoryScope scope, const QString& name);

// A rename as one transaction: the items, the directory rows of the current name when the
// two names differ beyond letter case, and the directory row of the new name (so the new
// name is saved even when the old one was only on items). Answers the items changed.
int renameCategoryEverywhere(AppDatabase& store, CategoryScope scope, const QString& newName,
                             const QString& currentName);

struct CategoryRemoval
{
    int itemsCleared = 0;
    int directoryRowsRemoved = 0;
};
// A deletion as one transaction: the category off the items and its directory rows.
CategoryRemoval removeCategoryEverywhere(AppDatabase& store, CategoryScope scope, const QString& name);

} // namespace DirectoryStore
