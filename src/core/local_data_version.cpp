#include "core/local_data_version.h"

#include "core/data_version.h"
#include "core/settings_ahead_of_disk.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <algorithm>

void LocalDataVersion::bump(std::optional<qint64> changeMs, Announcement announcement)
{
    const qint64 stamp = changeMs.value_or(Clock::instance().nowMs());
    m_workshop.writeSettingRows({rowFor(stamp)});
    afterCommit(stamp, announcement);
}

// The row and the field of one write compute the same version: nothing that moves the
// current version or the last sync runs between the two (one thread, no await between).
std::pair<QString, QString> LocalDataVersion::rowFor(qint64 changeMs)
{
    const SettingChange version = m_workshop.settingChange(Setting::localDataVersionMs, stampFor(changeMs));
    return {version.key, version.text()};
}

void LocalDataVersion::afterCommit(qint64 changeMs, Announcement announcement)
{
    m_workshop.setLocalDataVersionMs(stampFor(changeMs));
    if (announcement == Announce && !m_workshop.m_closed)
        Q_EMIT m_workshop.localChangeCommitted();
}

qint64 LocalDataVersion::stampFor(qint64 changeMs) const
{
    // A write stamped by a clock behind the other installation's, or within the tolerance of
    // the version just exchanged, would count as already synced: never pushed, and deleted by
    // the next restore.
    return DataVersion::nextStamp(changeMs, m_workshop.settings().cloud().localDataVersionMs(),
                                  std::max(m_workshop.settings().cloud().lastCloudSyncAt(), m_exchangedMs));
}

void LocalDataVersion::noteExchanged(qint64 versionMs)
{
    m_exchangedMs = std::max(m_exchangedMs, versionMs);
}

void LocalDataVersion::storeAsIs(qint64 versionMs)
{
    // Not waiting for the disk: a power cut that takes the row back takes every commit after
    // it too (the push's state among them), and the version is found again as it was found.
    storeSettingsAheadOfDisk(m_workshop, {m_workshop.settingChange(Setting::localDataVersionMs, versionMs)});
}

qint64 LocalDataVersion::derivedFromLists() const
{
    return m_workshop.newestRecordTime();
}
