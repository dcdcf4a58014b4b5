#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string_view>

class AppDatabase;
class QIODevice;

// The whole store as one backup document, out and back in.
class JsonBackup
{
public:
    explicit JsonBackup(AppDatabase& store) : m_store(store) {}

    // The whole store as one JSON document (format version 22): the 24 data tables in id
    // order and the settings, read in one transaction so the document shows one moment.
    // Installation secrets (DatabaseJson::isInstallationSecretSetting) are left out.
    // Stored texts that are not UTF-8 are given with replacement characters (and logged);
    // this never throws on what the store holds.
    nlohmann::ordered_json exportJson();
    // The same document written as JSON text to `out` while the tables are read, never held
    // whole in memory: `indent` spaces per level as dump(indent) gives (-1: one line).
    // `exportedAt` is the time the read began. Throws when `out` refuses the text.
    void exportJsonTo(QIODevice& out, int indent = 2, const std::function<void(long long, long long)>& progress = {});
    // Replaces the 24 tables and the settings by a document of that form (older versions
    // included), in one transaction. Every value is checked first: a bad document throws
    // ImportError naming the table, row and column, and nothing changes. Values that could
    // not be backed up again (an infinite number, a text that is not UTF-8, nesting past
    // kMaxJsonDepth) are refused too. Installation secrets in the document are ignored and
    // the stored ones kept.
    void importJson(const nlohmann::ordered_json& document,
                    const std::function<void(long long, long long)>& progress = {});
    // A backup file's text: parsed with the nesting limit (an over-deep or broken text is
    // refused, naming where, before any document is built), then imported as above.
    void importJsonText(std::string_view text, const std::function<void(long long, long long)>& progress = {});

private:
    AppDatabase& m_store;
};
