#pragma once

// Settings rows of cloud sync and the workflow analysis switch (see appearance_fields.h).
#define KORVANTA_CLOUD_SETTINGS(X)                                                                               \
    X(bool, autoCloudSync, AutoCloudSync, true, "autoCloudSync", FlagCodec)                                      \
    X(bool, togetherAiEnabled, TogetherAiEnabled, false, "togetherAiEnabled", FlagCodec)

// The sync state and the version of the local data, read last.
#define KORVANTA_SYNC_STATE_SETTINGS(X)                                                                          \
    X(qint64, lastCloudSyncAt, LastCloudSyncAt, 0, "lastCloudSyncAt", IntegerCodec)                              \
    X(QString, lastCloudSyncStatus, LastCloudSyncStatus, QString(), "lastCloudSyncStatus", TextCodec<trimmed>)   \
    X(qint64, localDataVersionMs, LocalDataVersionMs, 0, "localDataVersionMs", IntegerCodec)
