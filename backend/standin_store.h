#pragma once

#include <QtCore/QString>

#include <optional>
#include <string>

struct sqlite3;

// What the stand-in keeps between requests, in SQLite: a file in the data folder, or memory.
// Later services add their tables here.
class StandinStore
{
public:
    StandinStore() = default;
    ~StandinStore();
    StandinStore(const StandinStore&) = delete;
    StandinStore& operator=(const StandinStore&) = delete;

    // `folder` empty: in memory. False with the reason in `error` when it cannot be opened.
    bool open(const QString& folder, QString* error);
    // The data folder; empty when the store is in memory.
    QString folder() const { return m_folder; }

    std::optional<std::string> value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& value);
    // Forgets everything.
    void clear();

private:
    void execute(const char* sql);

    sqlite3* m_db = nullptr;
    QString m_folder;
};
