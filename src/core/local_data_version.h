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
// A write carries its version in two steps (OperationSupport::VersionedWrite): rowFor() is the
// settings row (key, stored text) written before the commit; afterCommit(), once that commit
// is kept, shows the version and, unless told to keep quiet, announces the change
// (WorkshopController::localChangeCommitted). bump() does both for a change with no rows of its
// own (now by default), in a commit of its own or the caller's transaction.
class LocalDataVersion
{
public:
    // Whether a new local version announces itself (and so schedules the cloud sync pass).
    enum Announcement { Announce, Quietly };

    explicit LocalDataVersion(WorkshopController& workshop) : m_workshop(workshop) {}
    LocalDataVersion(const LocalDataVersion&) = delete;
    LocalDataVersion& operator=(const LocalDataVersion&) = delete;

    // The version a local change made at `changeMs` gets: never at or within the sync
    // tolerance of a version exchanged with the cloud (the last sync's, one being pushed), and
    // above the current one, whatever this computer's clock says (DataVersion::nextStamp).
    qint64 stampFor(qint64 changeMs) const;
    // The settings row of stampFor(changeMs), for the change's own commit.
    std::pair<QString, QString> rowFor(qint64 changeMs);
    // Once the commit that carried rowFor(changeMs) is kept: shows that version and announces it.
    void afterCommit(qint64 changeMs, Announcement announcement = Announce);
    // A change with no rows of its own: rowFor in a commit of its own (or inside the caller's
    // transaction), then afterCommit.
    void bump(std::optional<qint64> changeMs = std::nullopt, Announcement announcement = Announce);
    // A version that is being sent to the cloud: every later local write is stamped beyond it,
    // also before the push's answer records it as the last sync.
    void noteExchanged(qint64 versionMs);
    // Stores and shows a version that is not a local change's own (one derived from the
    // records, a first push's) as it is; announces nothing.
    void storeAsIs(qint64 versionMs);
    // The version the lists' records imply for a store that never stored one: the newest
    // creation, update or event time among the records of every list but the directories
    // (0 when there is none).
    qint64 derivedFromLists() const;

private:
    WorkshopController& m_workshop;
    // The newest version handed to the cloud in this run (noteExchanged).
    qint64 m_exchangedMs = 0;
};
