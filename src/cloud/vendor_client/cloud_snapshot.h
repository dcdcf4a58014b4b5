#pragma once

#include <nlohmann/json.hpp>

#include <QtCore/QIODevice>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <memory>
#include <string>
#include <vector>

// What the sync pass and a restore read of a backup payload without holding its rows: how many
// elements its 24 record lists hold, how many of them count as records, and its small members.
struct CloudPayloadFacts
{
    long long listedRows = 0;  // every element of the 24 lists
    long long records = 0;     // the elements that count as records (CloudSyncRules::countsAsRecord)
    nlohmann::ordered_json settings;   // as the payload carries it; null when absent
    nlohmann::ordered_json cloudMeta;  // null when absent
};

// A payload left in the text it came in (a pulled reply spooled to a file, a backup file): a
// restore reads it from there as it imports, never holding it whole. The file stays open from
// its first reading to the last, so that neither another process removing a file of its name
// nor one saving over it changes what is read.
struct CloudPayloadText
{
    std::shared_ptr<QIODevice> file;  // open; each reading seeks to its start, one at a time
    std::vector<std::string> route;   // member names from the top of the text to the payload
    CloudPayloadFacts facts;
    std::shared_ptr<void> keep;       // let go with the text (the spool's removal)
};

// One snapshot of the whole workshop as the sync service returns it.
struct CloudSnapshotPayload
{
    nlohmann::ordered_json data = nlohmann::ordered_json::object();  // the backup payload, when held
    std::shared_ptr<const CloudPayloadText> text;  // else: where it is read from (`data` is empty)
    qint64 revision = 0;
    qint64 localDataVersionMs = 0;  // the data version of the installation that pushed it
    qint64 createdAtMs = 0;         // when the server stored it
    bool isEmpty = false;           // only the JSON value true
};
