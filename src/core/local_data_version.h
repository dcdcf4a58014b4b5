#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>
#include <utility>

class WorkshopController;

// The local data version of the controller's store: the stamp a local change gets, the
// settings row that carries it in the change's own commit, and the versions exchanged with
// the cloud that every later local stamp must stay beyond.
//
// A write carries its version in two steps (OperationSupport::VersionedWrite): row() is the
// settings row (key, stored text) written before the commit; markCommitted(), once that
// commit is kept, shows the version and, unless told not to, announces the change
// (WorkshopController::localChangeCommitted). commit() does both for a change with no rows of
// its own (now by default), in a commit of its own or the caller's transaction.
class LocalDataVersion
{
public:
    explicit LocalDataVersion(WorkshopController& workshop) : m_workshop(workshop) {}
    LocalDataVersion(const LocalDataVersion&) = delete;
    LocalDataVersion& operator=(const LocalDataVersion&) = delete;

    // The row of the version of a local change at `stampMs`, stored as next(stampMs).
    std::pair<QString, QString> row(qint64 stampMs);
    void markCommitted(qint64 stampMs, bool announceChange = true);
    void commit(std::optional<qint64> stampMs = std::nullopt, bool announceChange = true);
    // The version a local write proposed at `proposedMs` gets: never at or within the sync
    // tolerance of a version exchanged with the cloud (the last sync's, one being pushed), and
    // above the current one, whatever this computer's clock says (DataVersion::nextStamp).
    qint64 next(qint64 proposedMs) const;
    // A version that is being sent to the cloud: every later local write is stamped beyond it,
    // also before the push's answer records it as the last sync.
    void noteExchanged(qint64 versionMs);
    // Stores and shows a version that is not a local write's own (one derived from the
    // records, a first push's) as it is; schedules nothing.
    void store(qint64 versionMs);

private:
    WorkshopController& m_workshop;
    // The newest version handed to the cloud in this run (noteExchanged).
    qint64 m_exchangedMs = 0;
};
