#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QtGlobal>

// The one source of "now" for the application. Tests install a clock they control,
// so nothing that depends on the date or on elapsed time needs a real wait.
class Clock
{
public:
    virtual ~Clock() = default;

    // Epoch milliseconds.
    virtual qint64 nowMs() const = 0;

    QDateTime nowLocal() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    // The process-wide clock; the system clock unless a test installed another.
    static const Clock& instance();
    // Installs a clock for the whole process (nullptr restores the system clock).
    // The caller keeps ownership and keeps it alive while it is installed.
    static void setInstance(const Clock* clock);
};

class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override;
};
