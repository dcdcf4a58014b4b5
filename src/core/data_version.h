#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>

// The local data version: the time of the newest local change, in epoch milliseconds, which
// the sync compares with the version of the cloud snapshot.
namespace DataVersion {

// Two versions closer than this count as the same.
inline constexpr qint64 kToleranceMs = 1500;

// The stamp of a local write proposed at `proposedMs` (this computer's clock): beyond the
// tolerance of the newest version exchanged with the cloud, and above the current version, so
// that the change counts as newer than what the other installations hold however far this
// clock lags theirs, and the version never moves back. A clock behind the current version
// gives one past it; a clock ahead gives its own, larger time. A second write in the same
// millisecond as the current version shares it: it is a time of the newest change as well.
inline qint64 nextStamp(qint64 proposedMs, qint64 currentMs, qint64 exchangedMs)
{
    const qint64 own = proposedMs < currentMs ? currentMs + 1 : proposedMs;
    return std::max(own, exchangedMs + kToleranceMs + 1);
}

} // namespace DataVersion
