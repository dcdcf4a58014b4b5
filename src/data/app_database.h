#pragma once

#include "data/cashier_writes.h"
#include "data/json_backup.h"
#include "data/promotion_writes.h"
#include "data/receivable_writes.h"
#include "data/records.h"
#include "data/sql_connection.h"
#include "data/stock_writes.h"
#include "data/store_reads.h"
#include "data/ticket_writes.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <mutex>
#include <thread>

#include <memory>
#include <optional>
#include <vector>

// What rides in a store write's own transaction beside its rows, so that a change and its side
// rows reach the disk in one commit or not at all:
// - `couponId`: one use of that coupon, spent first (useDiscountCoupon): a coupon used up
//   meanwhile, or gone, refuses the whole write with kCouponNotUsableCode;
// - `counters`: settings rows that are part of the write (a counter drawn for it): refused,
//   the whole write is refused.
// The data version is not among them: the operation's VersionedWrite writes it around the
// store write, after the write's last row.
struct WriteAlongside
{
    std::optional<qint64> couponId;
    qint64 couponUsedAt = 0;  // the coupon's update time
    std::vector<std::pair<QString, QString>> counters;
};

// The refusal of a write whose coupon has no use left (or is gone) when the write runs.
inline const QString kCouponNotUsableCode = QStringLiteral("DISCOUNT_COUPON_NOT_USABLE");

// The one local store: a single SQLite file in "databases" under the application-support
// folder, opened once on first use and kept open for the life of the process.
class AppDatabase
{
public:
    static constexpr int kSchemaVersion = 30;
    static inline const QString kFileName = QStringLiteral("korvanta.db");
    static inline const QString kFolderName = QStringLiteral("databases");

    static AppDatabase& instance();

    // The open connection; the first call opens (and creates, moves or checks) the file.
    // Throws when the store cannot be opened; nothing is kept then, so the next call tries
    // the whole opening again.
    SqlConnection& database();
    bool isOpen() const { return bool(m_connection); }

    // Every settings row as key -> value.
    QHash<QString, QString> getSettings();
    // Writes one settings row, replacing a row with the same key.
    void saveSetting(const QString& key, const QString& value);
    // The statement saveSetting runs (key and value bound).
    static const QString& saveSettingText();
    // saveSetting for each row, with no transaction of its own: inside a caller's, the rows
    // are part of its commit.
    void writeSettingRows(const std::vector<std::pair<QString, QString>>& rows);

    // The steps of `alongside` that are part of a write, inside the caller's open transaction
    // and before the write's rows: the coupon use, then the counters.
    void writeAlongside(const WriteAlongside& alongside);

    // The store's reads and writes, one part per area; each reaches the connection through
    // database() on every call, so the store opens on first use whichever part is used first.
    StoreReads& reads() { return m_reads; }
    TicketWrites& tickets() { return m_tickets; }
    StockWrites& stock() { return m_stock; }
    CashierWrites& cashier() { return m_cashier; }
    ReceivableWrites& receivables() { return m_receivables; }
    PromotionWrites& promotions() { return m_promotions; }
    JsonBackup& backup() { return m_backup; }

    // The folder the store lives in.
    QString databaseDirectoryPath() const;

    // Whether the file at `path` holds any of the workshop's data; `fallback` when the file
    // cannot be examined. Opens the file read-only and never changes it.
    static bool databaseHasUserData(const QString& path, bool fallback);
    // A path with its separators and "." / ".." segments normalised and lower-cased, for
    // comparing folders.
    static QString normalizeWindowsPath(const QString& path);

    // Tests: closes the store and points the next opening at `directory` (the standard
    // folder when empty).
    static void resetForTests(const QString& directory = {});

private:
    AppDatabase() = default;
    void init();
    void migrateLegacyWindowsDatabaseIfNeeded(const QString& currentFolder);
    static void replaceWithCopyOf(const QString& sourceFile, const QString& currentFolder);

    std::unique_ptr<SqlConnection> m_connection;
    QString m_directoryOverride;
    bool m_opening = false;
    StoreReads m_reads{*this};
    TicketWrites m_tickets{*this};
    StockWrites m_stock{*this};
    CashierWrites m_cashier{*this};
    ReceivableWrites m_receivables{*this};
    PromotionWrites m_promotions{*this};
    JsonBackup m_backup{*this};
};

// SQLite's integrity_check of a store file, run on a second, read-only connection in a thread
// of its own: it reads every page and every index of a large workshop, and start-up must not
// wait for it. A check that cannot run at all is a finding too. This is the one place work
// leaves the event loop's thread; the thread only reads through its own connection and hands
// its verdict back as a queued signal.
class StoreIntegrityCheck : public QObject
{
    Q_OBJECT

public:
    explicit StoreIntegrityCheck(QObject* parent = nullptr);
    // Interrupts a check still running and waits for its thread; no signal follows.
    ~StoreIntegrityCheck() override;

    // Starts checking the file at `path`; a check already running is left to finish first.
    void start(const QString& path);
    bool isRunning() const { return m_thread.joinable() && !m_done; }

Q_SIGNALS:
    // On the thread that owns this object: "ok", or the check's first finding (or why the
    // check could not run or the file could not be read at all), never "ok" then.
    void finished(const QString& verdict);

private:
    void run(const QString& path);

    std::thread m_thread;
    std::mutex m_mutex;
    SqlConnection* m_running = nullptr;  // guarded by m_mutex
    bool m_cancelled = false;            // guarded by m_mutex
    std::atomic<bool> m_done{false};
};
