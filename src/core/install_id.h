#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QString>

class DeviceInfo;
class KeyStore;

// The identifier of this installation towards the vendor backend: "KVD_" and 22 characters
// derived from the host name, or 24 random characters when the host name cannot be read.
// It lives in the key store only; an id once stored survives a change of host name.
namespace InstallId {

inline const QString kKeyStoreKey = QStringLiteral("sec_install_id_v1");

// "windows|<host name>", or empty when the host name is blank.
QString stableDeviceSource(const DeviceInfo& device);
// The derived id of a source; a random id when the source is blank.
QString buildStable(const QString& source);
QString generateRandom();
QString generate(const DeviceInfo& device);

bool hasKnownPrefix(const QString& id);
// Sixteen characters of an older scheme without a prefix; such ids are replaced.
bool isLegacyDeterministic(const QString& id);

// The id to use given what the key store holds (empty when nothing could be read) and a
// freshly computed candidate.
QString choose(const QString& stored, const QString& candidate);

// Reads the stored id, chooses, and stores the choice when it differs. Never fails: an
// unreadable store reads as empty and a refused write is ignored.
QCoro::Task<QString> load(KeyStore& store, const DeviceInfo& device);

} // namespace InstallId
