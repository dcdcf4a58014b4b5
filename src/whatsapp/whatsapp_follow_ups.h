#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

#include <QtCore/QString>

#include <memory>
#include <vector>

class HourlyCheck;
class WhatsappOperations;

// The messages after delivery: which delivered tickets are due, one run of at most twelve
// messages through the operations' request, the two settings behind them and the hourly
// timer that starts the runs. Owned by the operations and lives as long as they do.
class WhatsappFollowUps
{
public:
    static constexpr int kPerRun = 12;
    static constexpr int kPriority = 10;
    static constexpr qint64 kDayMs = 86'400'000;

    explicit WhatsappFollowUps(WhatsappOperations& operations);
    ~WhatsappFollowUps();
    WhatsappFollowUps(const WhatsappFollowUps&) = delete;
    WhatsappFollowUps& operator=(const WhatsappFollowUps&) = delete;

    // The delivered tickets due at `nowMs`, oldest first (equal times in the list's order),
    // leaving out those already followed up and those without a WhatsApp number; the first
    // `limit` of them.
    std::vector<DeviceModel> candidates(qint64 nowMs, size_t limit = size_t(-1)) const;
    // One run: at most twelve messages. A run asked for while one sends is skipped, so no
    // ticket is messaged twice.
    QCoro::Task<void> maybeRun();
    bool isRunning() const { return m_running; }
    // One message; true when the service accepted it. Throws the service's error.
    QCoro::Task<bool> send(DeviceModel device);
    QString buildMessage(const DeviceModel& device) const;
    bool updateEnabled(bool enabled);
    bool updateDelayDays(int days);
    // The hourly timer: cancelled and, when the switch is on, started again with one run at
    // once (start-up, a change of the switch or the delay). Closed, it starts no more (the
    // controller's shut-down).
    void refreshLifecycle();
    void close();
    bool isTimerRunning() const;

private:
    QCoro::Task<void> run();
    bool markSent(const QString& ticketId);

    WhatsappOperations& m_operations;
    bool m_running = false;
    std::unique_ptr<HourlyCheck> m_check;
};
