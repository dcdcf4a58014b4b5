#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

class JsonStreamError;
class SqlConnection;

// The whole-store JSON document that every backup carries (format version 22).

namespace DatabaseJson {

constexpr int kFormatVersion = 22;

// Told now and then while an export or an import runs: rows done of all its rows (done is 0
// to total; the last call has done == total). A backup page shows done / total.
using Progress = std::function<void(long long done, long long total)>;

// The 24 exported tables as (member name, table name), in the document's order.
const std::vector<std::pair<QString, QString>>& exportedTables();

// Settings that belong to this installation alone and hold a secret or its identity: the
// install id and the cloud session's fallback copy (and any key-store style "sec_" key).
// They never leave the computer in a backup, and a backup never overwrites them.
bool isInstallationSecretSetting(const QString& key);

} // namespace DatabaseJson

// A backup document that cannot be restored; nothing of it was written. `table`, `row`
// (1-based position in the table's list) and `column` say where, when the fault is in a row.
class ImportError : public std::runtime_error
{
public:
    ImportError(const QString& table, int row, const QString& column, const QString& problem);
    explicit ImportError(const QString& problem);
    const QString& table() const { return m_table; }
    int row() const { return m_row; }
    const QString& column() const { return m_column; }

private:
    QString m_table;
    int m_row = 0;
    QString m_column;
};

// The refusal for a text that could not be read, naming the table, row and column where the read
// stopped. `below`: how many steps of the error's path lead from the top of the text to the
// document (a document inside a larger reply).
ImportError importErrorAt(const JsonStreamError& error, std::size_t below = 0);

// One import of a backup document into a store, fed while the document is read (from a text as
// it is parsed, or from a built document): every row is checked and written as it comes, all in
// one transaction that only finish() commits. A refusal or a failure before that, or the import
// going away unfinished, rolls everything back, so the store keeps its content.
class DocumentImport
{
public:
    // Begins the transaction and empties the 24 tables and the settings (the installation's
    // secrets are kept). `totalRows`: the elements of the document's table lists, for
    // `progress` (told now and then, and at the end).
    DocumentImport(SqlConnection& db, const DatabaseJson::Progress& progress = {}, qint64 totalRows = 0);
    ~DocumentImport();
    DocumentImport(const DocumentImport&) = delete;
    DocumentImport& operator=(const DocumentImport&) = delete;

    // The index into exportedTables() of a document member that holds a table, else -1.
    static int tableOf(std::string_view member);

    // The member `version`: a number (truncated), null counting as absent (0). Below the current
    // format, finish() moves older assemblies' products to the retail products.
    void setVersion(const nlohmann::ordered_json& value);
    // A table member given whole: null counts as absent, a list gives its rows, anything else
    // is refused.
    void setTableValue(int table, const nlohmann::ordered_json& value);
    // One element of a table's list (`position` from 1): an object is checked, then written
    // (replacing an earlier row with the same id or unique value); anything else is skipped.
    void addRow(int table, std::size_t position, const nlohmann::ordered_json& element);
    // The settings member: an object (checked now, written by finish()), null for none;
    // anything else is refused.
    void setSettings(nlohmann::ordered_json settings);
    // The connection the import writes through, for a caller's own steps in its transaction.
    SqlConnection& connection();
    // The last steps and the commit.
    void finish();

private:
    struct State;
    std::unique_ptr<State> d;
};
