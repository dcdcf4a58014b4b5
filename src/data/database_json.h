#pragma once

#include <QtCore/QString>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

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
