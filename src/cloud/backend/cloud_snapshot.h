#pragma once

#include <nlohmann/json.hpp>

#include <QtCore/QtGlobal>

// One snapshot of the whole workshop as the sync service returns it.
struct CloudSnapshotPayload
{
    nlohmann::ordered_json data = nlohmann::ordered_json::object();  // the backup payload
    qint64 revision = 0;
    qint64 localDataVersionMs = 0;  // the data version of the installation that pushed it
    qint64 createdAtMs = 0;         // when the server stored it
    bool isEmpty = false;           // only the JSON value true
};
