#include "core/local_data_version.h"

#include "core/data_version.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <algorithm>

void LocalDataVersion::commit(std::optional<qint64> stampMs, bool announceChange)
{
    const qint64 stamp = stampMs.value_or(Clock::instance().nowMs());
    m_workshop.writeSettingRows({row(stamp)});
    markCommitted(stamp, announceChange);
}

// The row and the field of one write compute the same version: nothing that moves the
// current version or the last sync runs between the two (one thread, no await between).
std::pair<QString, QString> LocalDataVersion::row(qint64 stampMs)
{
    const SettingChange version = m_workshop.settingChange(Setting::localDataVersionMs, next(stampMs));
    return {version.key, version.text()};
}

void LocalDataVersion::markCommitted(qint64 stampMs, bool announceChange)
{
    m_workshop.setLocalDataVersionMs(next(stampMs));
    if (announceChange && !m_workshop.m_closed)
        Q_EMIT m_workshop.localChangeCommitted();
}

qint64 LocalDataVersion::next(qint64 proposedMs) const
{
    // A write stamped by a clock behind the other installation's, or within the tolerance of
    // the version just exchanged, would count as already synced: never pushed, and deleted by
    // the next restore.
    return DataVersion::nextStamp(proposedMs, m_workshop.localDataVersionMs(),
                                  std::max(m_workshop.lastCloudSyncAt(), m_exchangedMs));
}

void LocalDataVersion::noteExchanged(qint64 versionMs)
{
    m_exchangedMs = std::max(m_exchangedMs, versionMs);
}

void LocalDataVersion::store(qint64 versionMs)
{
    const SettingChange version = m_workshop.settingChange(Setting::localDataVersionMs, versionMs);
    m_workshop.writeSettingRows({{version.key, version.text()}});
    m_workshop.setLocalDataVersionMs(versionMs);
}
