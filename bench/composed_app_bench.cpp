// Every action of a working day on the reference workshop, over the application composed as
// main() composes it (AppComposition: every module installed, the start-up's worker reads,
// the deferred start-up steps; offscreen, no network), so that each module's reaction to a
// write is counted. Each action is timed from the call the page makes until it returns and the
// events it posted are handled: by then every list, every module's state and the page's own
// state have followed the write. Beside it, its floor: raw SQLite running the very writes the
// action made (recorded on the application's connection, values bound), in one transaction on
// a copy of the store kept equal to the application's, then reading every row they changed
// back. Each row reports the p95 of many runs (`p95_ms`), the floor's p95 (`floor_p95_ms`)
// and their ratio (`x_floor`); goals: within 1.5x of the floor and under a 16 ms frame. The
// first cashier checkout after the start-up is shown apart (`first_ms`, `first_x_floor`).
//
// Run them alone: korvanta_bench --benchmark_filter=BM_Composed
#include "large_workshop.h"

#include "app/app_composition.h"
#include "core/startup_table_reads.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "inventory/inventory_operations.h"
#include "platform/bluetooth_link.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/print_service.h"
#include "platform/share_sheet.h"
#include "platform/timer.h"
#include "platform/url_opener.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debts_page_state.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "retail/retail_cashier_state.h"
#include "retail/retail_operations.h"
#include "retail/retail_pos_page_state.h"
#include "retail/retail_sales_log_state.h"
#include "settings/directories/technician_operations.h"
#include "tickets/ticket_operations.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroSignal>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kCheckoutProducts = 3;
constexpr int kRuns = 60;
// The technician named on every 25th ticket (4,000 of the 100,000).
const QString kTechnicians[] = {QStringLiteral("Rebin"), QStringLiteral("Rebin Ali")};

// A computer without printers: the features only ask whether there are any.
class NoPrinters final : public PrintService
{
public:
    bool canListPrinters() override { return false; }
    QList<PrinterDescription> listPrinters() override { return {}; }
    QCoro::Task<bool> printDirect(const PrintRequest&, const QString&) override { co_return false; }
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override { co_return false; }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
};

// The writes a connection runs, in order, each with its values bound, as SQLite's statement
// trace gives them; those of a transaction rolled back (or of a savepoint rolled back to) are
// dropped again, so what is left is what the store kept. The change notes the reloads keep in
// temporary tables are the application's own bookkeeping, not the action's writes.
class WriteRecorder
{
public:
    explicit WriteRecorder(sqlite3* handle) : m_handle(handle)
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &WriteRecorder::traced, this);
    }
    ~WriteRecorder() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    // The writes kept since the last call.
    std::vector<std::string> take()
    {
        m_marks.clear();
        m_commits = 0;
        return std::exchange(m_writes, {});
    }
    // The commits since the last take(): each a sync of the store's journal.
    int commits() const { return m_commits; }
    // The time spent copying the writes out so far: the benchmark's own work, which the
    // action's time leaves out.
    qint64 ownNs() const { return m_ownNs; }

private:
    static int traced(unsigned, void* context, void* statement, void* text)
    {
        static_cast<WriteRecorder*>(context)->note(static_cast<sqlite3_stmt*>(statement), static_cast<const char*>(text));
        return 0;
    }

    void note(sqlite3_stmt* statement, const char* text)
    {
        // A trigger's statements come as a comment naming it; they are the writes' own effects.
        if (!text || (text[0] == '-' && text[1] == '-'))
            return;
        // Most statements an action runs are reads: they are told apart without copying their
        // text, so that the recording adds as little as it can to the action it times.
        const std::string_view sql(text);
        const auto startsWith = [sql](std::string_view word) { return sql.substr(0, word.size()) == word; };
        if (startsWith("BEGIN") || startsWith("SAVEPOINT")) {
            m_marks.push_back(m_writes.size());
            return;
        }
        if (startsWith("COMMIT") || startsWith("END") || startsWith("RELEASE")) {
            // Only a transaction that wrote syncs the journal at its commit.
            if (!startsWith("RELEASE") && !m_marks.empty() && m_writes.size() > m_marks.front())
                ++m_commits;
            if (!m_marks.empty())
                m_marks.pop_back();
            return;
        }
        if (startsWith("ROLLBACK TO")) {
            if (!m_marks.empty())
                m_writes.resize(m_marks.back());
            return;
        }
        if (startsWith("ROLLBACK")) {
            if (!m_marks.empty())
                m_writes.resize(m_marks.front());
            m_marks.clear();
            return;
        }
        if (sqlite3_stmt_readonly(statement) || startsWith("PRAGMA") || sql.find("korvanta_") != std::string_view::npos
            || sql.find("temp.") != std::string_view::npos)
            return;
        // A write outside a transaction commits on its own.
        if (m_marks.empty())
            ++m_commits;
        const auto copying = std::chrono::steady_clock::now();
        char* expanded = sqlite3_expanded_sql(statement);
        m_writes.emplace_back(expanded ? expanded : text);
        sqlite3_free(expanded);
        m_ownNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - copying).count();
    }

    sqlite3* m_handle;
    std::vector<std::string> m_writes;
    std::vector<size_t> m_marks;
    int m_commits = 0;
    qint64 m_ownNs = 0;
};

// A copy of the application's store that only raw SQLite writes to: the floor of an action is
// its recorded writes run here, then the rows they changed read back.
class FloorStore
{
public:
    explicit FloorStore(const QString& path) : m_db(path, SqlConnection::Mode::ReadWrite)
    {
        m_db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        m_db.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        sqlite3_update_hook(m_db.handle(), &FloorStore::updated, this);
    }
    ~FloorStore() { sqlite3_update_hook(m_db.handle(), nullptr, nullptr); }

    // Runs the writes in one transaction, then reads back every row they changed; the
    // nanoseconds it took.
    qint64 run(const std::vector<std::string>& writes, bool readBack = true)
    {
        QElapsedTimer timer;
        timer.start();
        m_changed.clear();
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const std::string& sql : writes) {
            char* error = nullptr;
            // The same statements the application ran: one that failed there fails here too.
            sqlite3_exec(m_db.handle(), sql.c_str(), nullptr, nullptr, &error);
            sqlite3_free(error);
        }
        m_db.exec(QStringLiteral("COMMIT"));
        if (readBack) {
            for (const auto& [table, ids] : m_changed) {
                SqlStatement st(m_db, QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(QString::fromStdString(table)));
                for (const qint64 id : ids) {
                    st.reset();
                    st.bind(1, id);
                    benchmark::DoNotOptimize(touchRows(st));
                }
            }
        }
        return timer.nsecsElapsed();
    }
    size_t changedRows() const
    {
        size_t n = 0;
        for (const auto& [table, ids] : m_changed)
            n += ids.size();
        return n;
    }

private:
    static void updated(void* context, int, const char*, const char* table, sqlite3_int64 rowid)
    {
        static_cast<FloorStore*>(context)->m_changed[table].insert(rowid);
    }

    SqlConnection m_db;
    std::map<std::string, std::set<qint64>> m_changed;
};

// Under KORVANTA_BENCH_PERF_CONTROL (a control fifo of `perf record --control`), a profile
// that holds the timed actions alone. With KORVANTA_BENCH_PERF_ACK (its acknowledgement fifo)
// each switch waits until perf has made it: perf reads its fifo between writes of its own, and
// an action of a fraction of a millisecond is over long before.
void profiling(bool on)
{
    static FILE* control = qEnvironmentVariableIsSet("KORVANTA_BENCH_PERF_CONTROL")
                               ? std::fopen(qgetenv("KORVANTA_BENCH_PERF_CONTROL").constData(), "w")
                               : nullptr;
    if (!control)
        return;
    static FILE* ack = qEnvironmentVariableIsSet("KORVANTA_BENCH_PERF_ACK")
                           ? std::fopen(qgetenv("KORVANTA_BENCH_PERF_ACK").constData(), "r")
                           : nullptr;
    std::fputs(on ? "enable\n" : "disable\n", control);
    std::fflush(control);
    if (ack) {
        char line[16];
        if (!std::fgets(line, sizeof line, ack))
            std::fclose(std::exchange(ack, nullptr));
    }
}

// The application as main() composes it, over a copy of the reference workshop, started up,
// its deferred steps done; with the floor's copy of its store beside it.
struct ComposedApplication
{
    QTemporaryDir folder;
    InMemoryKeyStore keys;
    QtTimerFactory timers;
    FixedDeviceInfo device;
    NoPrinters printService;
    RecordingBluetoothLink bluetooth;
    RecordingShareSheet shareSheet;
    RecordingUrlOpener urlOpener;
    std::unique_ptr<WorkshopController> workshop;
    std::unique_ptr<AppComposition> composition;
    std::unique_ptr<WriteRecorder> recorder;
    std::unique_ptr<FloorStore> floor;
    // The cashier's page, open from the start (its first checkout is timed at start-up).
    std::unique_ptr<RetailCashierState> cashier;
    std::unique_ptr<RetailPosPageState> posPage;
    // The last message the application showed (why an action was refused).
    QString lastMessage;
    double startupMs = 0;
    double firstCheckoutMs = 0;
    double firstCheckoutFloorMs = 0;

    ComposedApplication()
    {
        const QString store = copyOfLargeWorkshop(folder.filePath(QStringLiteral("app")));
        {
            // What the runs use up: stock for every checkout and part sale, a coupon with uses
            // for every ticket that takes one, and a technician on every 25th ticket.
            SqlConnection db(store + QStringLiteral("/korvanta.db"), SqlConnection::Mode::ReadWrite);
            db.execute(QStringLiteral("UPDATE retail_products SET quantity = 5000000 WHERE id <= ?"), {kCheckoutProducts});
            db.execute(QStringLiteral("UPDATE inventory_items SET quantity = 5000000 WHERE id = (SELECT MIN(id) FROM inventory_items)"));
            db.execute(QStringLiteral("INSERT INTO discount_coupons (code, title, target, discountType, discountValue, minAmount, "
                                      "startsAt, expiresAt, usageLimit, usedCount, isActive, createdAt, updatedAt) "
                                      "VALUES ('BENCH5000', 'Bench', 'both', 'fixed', 5000, 0, 0, 4102444800000, 1000000, 0, 1, 1, 1)"));
            db.execute(QStringLiteral("UPDATE devices SET technicianName = CASE id % 3 WHEN 0 THEN 'Rebin' WHEN 1 THEN 'REBIN ' "
                                      "ELSE 'rebin' END WHERE id % 25 = 0"));
            // The WhatsApp notices of a ticket's status and the follow-ups go out over the
            // network, which these runs leave out.
            db.execute(QStringLiteral("UPDATE settings SET value = '0' WHERE key IN ('whatsappNotificationsEnabled', "
                                      "'whatsappDeviceFollowUpEnabled')"));
        }
        AppDatabase::resetForTests(store);
        TimerFactory::setInstance(&timers);
        WorkshopEnvironment e;
        e.keyStore = &keys;
        e.timers = &timers;
        e.device = &device;
        QElapsedTimer timer;
        timer.start();
        // main's order: the controller, the composition (the settings codecs), the first-frame
        // appearance with the store's opening, the worker reads, the modules' install, the
        // start-up load.
        workshop = std::make_unique<WorkshopController>(e);
        QObject::connect(workshop->feedback(), &WorkshopFeedback::snackRequested, workshop.get(),
                         [this](const QString& title, const QString& message, bool, const QString&, bool) {
                             lastMessage = title + QStringLiteral(": ") + message;
                         });
        composition = std::make_unique<AppComposition>(*workshop);
        workshop->primeStartupAppearance();
        StartupTableReads::begin(*workshop);
        AppPlatform platform;
        platform.printService = &printService;
        platform.bluetooth = &bluetooth;
        platform.shareSheet = &shareSheet;
        platform.urlOpener = &urlOpener;
        platform.sharedReceiptsDirectory = folder.filePath(QStringLiteral("shared-receipts"));
        platform.ticketDocumentsDirectory = folder.filePath(QStringLiteral("documents"));
        platform.playsScanSounds = false;
        platform.bringsInOlderData = false;
        platform.readsBackendConfig = false;
        composition->install(std::move(platform));
        bool checked = false;
        QObject::connect(workshop->storeDamage(), &StoreDamageNotice::checked, workshop.get(), [&checked] { checked = true; });
        workshop->onInit();
        if (!workshop->status().isBootstrapped())
            QCoro::waitFor(qCoro(&workshop->status(), &WorkshopStatus::isBootstrappedChanged));
        startupMs = double(timer.nsecsElapsed()) / 1e6;
        // The deferred start-up steps and the store's integrity check (on a worker) run on
        // after ready; the actions are timed once both are done, as on a workshop's computer a
        // while after it started.
        settleFor(5000);
        QElapsedTimer checking;
        checking.start();
        while (!checked && checking.elapsed() < 300'000)
            settleFor(100);

        // The floor's copy, equal to the application's store from here on: every write the
        // application makes is recorded and run there too.
        const QString floorPath = folder.filePath(QStringLiteral("floor.db"));
        db().backupTo(floorPath);
        floor = std::make_unique<FloorStore>(floorPath);
        recorder = std::make_unique<WriteRecorder>(db().handle());

        posPage = std::make_unique<RetailPosPageState>();
        posPage->setOperations(retail());
        cashier = std::make_unique<RetailCashierState>();
        cashier->setOperations(retail());
        settle();
        catchUpFloor();
        // The first checkout after the start-up: the first use of what a sale needs.
        fillCart();
        catchUpFloor();
        profiling(true);
        const qint64 recordingBefore = recorder->ownNs();
        timer.start();
        if (!cashier->confirmCheckout())
            std::fprintf(stderr, "The first checkout did not complete\n");
        settle();
        firstCheckoutMs = double(timer.nsecsElapsed() - (recorder->ownNs() - recordingBefore)) / 1e6;
        profiling(false);
        firstCheckoutFloorMs = double(floor->run(recorder->take())) / 1e6;
    }
    ~ComposedApplication()
    {
        recorder.reset();
        cashier.reset();
        posPage.reset();
        workshop->onClose();
        composition.reset();
        workshop.reset();
        AppDatabase::resetForTests();
    }

    SqlConnection& db() { return AppDatabase::instance().database(); }
    template <class T>
    T* find() const
    {
        return composition->context().find<T>();
    }
    RetailOperations* retail() const { return find<RetailOperations>(); }

    // Handles what the action posted (queued signals, zero-time timers, coroutines resumed).
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    static void settleFor(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        settle();
    }
    // Runs on the floor's copy what the application wrote outside the timed actions.
    void catchUpFloor() { floor->run(recorder->take(), false); }

    void fillCart()
    {
        cashier->setSearchText(QString());
        for (qint64 product = 1; product <= kCheckoutProducts; ++product)
            cashier->addProduct(double(product));
        settle();
    }
};

ComposedApplication& app()
{
    static ComposedApplication a;
    return a;
}

// The runs of an action; KORVANTA_BENCH_RUNS sets another number (for a profile).
int runsOf(int runs)
{
    return qEnvironmentVariableIsSet("KORVANTA_BENCH_RUNS") ? qEnvironmentVariableIntValue("KORVANTA_BENCH_RUNS") : runs;
}

// One action as a page makes it: `prepare` (untimed) readies the run, `act` is the timed
// call. Both get the run's number.
struct Action
{
    const char* name;
    int runs;
    std::function<void(ComposedApplication&)> setUp;
    std::function<void(ComposedApplication&, int)> prepare;
    std::function<bool(ComposedApplication&, int)> act;
    std::function<void(ComposedApplication&)> tearDown;
};

// The page states of the actions that come from a page of their own, alive while those run.
struct Pages
{
    std::unique_ptr<RetailSalesLogState> salesLog;
    std::unique_ptr<RetailSaleDetailsState> saleDetails;
    std::unique_ptr<RetailSaleReturnState> saleReturn;
    std::unique_ptr<DebtsPageState> debts;
    std::vector<qint64> ids;
    // What the page holds when the user acts on it (found before the timed call: the page
    // has it already, it does not look it up among every row).
    std::optional<DeviceModel> ticket;
    std::optional<DebtEntry> debt;
    std::optional<InstallmentPlanModel> plan;
};

Pages& pages()
{
    static Pages p;
    return p;
}

DeviceModel newTicket(ComposedApplication& a, int run)
{
    const CustomerModel& customer = a.workshop->lists().tickets().customers()[size_t(run * 37) % a.workshop->lists().tickets().customers().size()];
    DeviceModel d;
    TicketOperations* tickets = a.find<TicketOperations>();
    d.ticketId = tickets->drawTicketId().ticketId;
    d.customerName = customer.name;
    d.customerPhone = customer.phone;
    d.deviceModel = QStringLiteral("Galaxy A54");
    d.issue = QStringLiteral("الشاشة مكسورة");
    d.status = 0;
    d.estimatedCost = 30000;
    d.paid = 5000;
    d.createdAt = d.updatedAt = QDateTime::currentMSecsSinceEpoch();
    return d;
}

// The tickets of a status, newest first.
std::vector<qint64> ticketsOf(ComposedApplication& a, qint64 status, size_t wanted, double owingAbove = -1)
{
    std::vector<qint64> out;
    const auto& payments = a.workshop->lists().tickets().paidSums();
    for (const DeviceModel& d : a.workshop->lists().tickets().devices()) {
        if (d.status != status || !d.id)
            continue;
        if (owingAbove >= 0 && d.estimatedCost - d.paid - payments.of(d.id.toOptional()) <= owingAbove)
            continue;
        out.push_back(*d.id);
        if (out.size() == wanted)
            break;
    }
    return out;
}

const DeviceModel* ticketById(ComposedApplication& a, qint64 id)
{
    for (const DeviceModel& d : a.workshop->lists().tickets().devices())
        if (d.id && *d.id == id)
            return &d;
    return nullptr;
}

// The ticket of the run, as the page that acts on it holds it.
void holdTicket(ComposedApplication& a, int run)
{
    const DeviceModel* found = ticketById(a, pages().ids[size_t(run) % pages().ids.size()]);
    pages().ticket = found ? std::optional<DeviceModel>(*found) : std::nullopt;
}

const std::vector<Action>& actions()
{
    static const std::vector<Action> list = {
        {"CashierCheckout", kRuns, nullptr, [](ComposedApplication& a, int) { a.fillCart(); },
         [](ComposedApplication& a, int) { return a.cashier->confirmCheckout() && a.cashier->figures()->cartEmpty(); }, nullptr},
        {"TicketSaveNew", kRuns, nullptr, nullptr,
         [](ComposedApplication& a, int run) { return a.find<TicketOperations>()->saveDevice(newTicket(a, run)); }, nullptr},
        {"TicketSaveEdit", kRuns, [](ComposedApplication& a) { pages().ids = ticketsOf(a, 1, runsOf(kRuns)); },
         [](ComposedApplication& a, int run) { holdTicket(a, run); },
         [](ComposedApplication& a, int run) {
             if (!pages().ticket)
                 return false;
             DeviceModel d = *pages().ticket;
             d.note = QStringLiteral("اتصل بالزبون %1").arg(run);
             d.updatedAt = QDateTime::currentMSecsSinceEpoch();
             return a.find<TicketOperations>()->saveDevice(d);
         },
         nullptr},
        {"TicketPayment", kRuns, [](ComposedApplication& a) { pages().ids = ticketsOf(a, 1, runsOf(kRuns), 1000); },
         [](ComposedApplication& a, int run) { holdTicket(a, run); },
         [](ComposedApplication& a, int) {
             return pages().ticket && a.find<TicketOperations>()->addPayment(*pages().ticket, 1000);
         },
         nullptr},
        {"TicketDelivered", kRuns, [](ComposedApplication& a) { pages().ids = ticketsOf(a, 2, runsOf(kRuns)); }, nullptr,
         [](ComposedApplication& a, int run) {
             return a.find<TicketOperations>()->changeStatus(double(pages().ids[size_t(run) % pages().ids.size()]), 3);
         },
         nullptr},
        {"CouponOnTicket", kRuns, nullptr, nullptr,
         [](ComposedApplication& a, int run) {
             std::optional<DiscountCouponModel> coupon;
             for (const DiscountCouponModel& c : a.workshop->lists().promotions().discountCoupons())
                 if (c.code == QStringLiteral("BENCH5000"))
                     coupon = c;
             return coupon && a.find<TicketOperations>()->saveDevice(newTicket(a, run), {}, coupon);
         },
         nullptr},
        {"SaleReturn", kRuns,
         [](ComposedApplication& a) {
             Pages& p = pages();
             p.salesLog = std::make_unique<RetailSalesLogState>();
             p.salesLog->setOperations(a.retail());
             p.saleDetails = std::make_unique<RetailSaleDetailsState>();
             p.saleDetails->setOperations(a.retail());
             p.saleReturn = std::make_unique<RetailSaleReturnState>();
             p.saleReturn->setOperations(a.retail());
             p.ids.clear();
             // Sales of two days ago and older, whose first line has a unit to give back.
             for (const RetailSaleModel& sale : a.workshop->lists().retail().retailSales()) {
                 const auto lines = a.retail()->sales().saleItemsForRetailSale(sale.id);
                 if (sale.id && *sale.id < 199000 && !lines.empty() && a.retail()->sales().retailSaleItemReturnableQuantity(lines.front()) >= 1)
                     p.ids.push_back(*sale.id);
                 if (p.ids.size() == size_t(runsOf(kRuns)))
                     break;
             }
             a.settle();
         },
         [](ComposedApplication&, int run) {
             Pages& p = pages();
             const double sale = double(p.ids[size_t(run) % p.ids.size()]);
             p.saleDetails->load(sale);
             p.saleReturn->load(sale);
             const QVariantList lines = p.saleReturn->lines();
             if (!lines.isEmpty())
                 p.saleReturn->increase(lines.front().toMap().value(QStringLiteral("lineId")).toDouble());
         },
         [](ComposedApplication&, int) { return pages().saleReturn->confirm(); },
         [](ComposedApplication&) {
             pages().saleReturn.reset();
             pages().saleDetails.reset();
             pages().salesLog.reset();
         }},
        {"PartSale", kRuns, nullptr, nullptr,
         [](ComposedApplication& a, int run) {
             InventorySaleInput in;
             in.buyerName = QStringLiteral("زبون %1").arg(run);
             in.itemId = a.db().queryCount(QStringLiteral("SELECT MIN(id) FROM inventory_items"));
             in.quantity = 1;
             in.unitCost = 1500;
             in.profitPerUnit = 500;
             in.addProfit = true;
             in.paidAmount = 2000;
             return a.find<InventoryOperations>()->partSales().addInventorySale(in);
         },
         nullptr},
        {"SupplierPurchase", kRuns, nullptr, nullptr,
         [](ComposedApplication& a, int run) {
             return a.retail()->suppliers().addRetailSupplierPurchase(4 + run % 20, 10, 1200, QStringLiteral("مورد الجملة"), QString(),
                                                          QStringLiteral("INV-%1").arg(run), QString(), 0);
         },
         nullptr},
        {"CustomerEdit", kRuns,
         [](ComposedApplication& a) {
             pages().ids.clear();
             for (int i = 0; i < runsOf(kRuns); ++i)
                 pages().ids.push_back(qint64(size_t(i * 401 + 7) % a.workshop->lists().tickets().customers().size()));
         },
         nullptr,
         [](ComposedApplication& a, int run) {
             const CustomerModel c = a.workshop->lists().tickets().customers()[size_t(pages().ids[size_t(run) % pages().ids.size()])];
             return a.find<CustomerOperations>()->saveCustomer(c.name + QStringLiteral(" ع"), c.phone, c.phone);
         },
         nullptr},
        {"DebtPayment", kRuns,
         [](ComposedApplication& a) {
             Pages& p = pages();
             p.debts = std::make_unique<DebtsPageState>();
             p.debts->setOperations(a.find<DebtOperations>());
             p.ids.clear();
             for (const DebtEntry& e : a.find<DebtOperations>()->debtEntries())
                 if (e.sourceType == DebtSourceType::RetailSale && e.remainingAmount > 500 && p.ids.size() < size_t(runsOf(kRuns)))
                     p.ids.push_back(e.sourceId);
             a.settle();
         },
         [](ComposedApplication& a, int run) {
             const qint64 id = pages().ids[size_t(run) % pages().ids.size()];
             pages().debt.reset();
             for (const DebtEntry& e : a.find<DebtOperations>()->debtEntries())
                 if (e.sourceType == DebtSourceType::RetailSale && e.sourceId == id)
                     pages().debt = e;
         },
         [](ComposedApplication& a, int) { return pages().debt && a.find<DebtOperations>()->recordPayment(*pages().debt, 500); },
         [](ComposedApplication&) { pages().debts.reset(); }},
        {"InstallmentPayment", kRuns,
         [](ComposedApplication& a) {
             pages().ids.clear();
             InstallmentOperations* installments = a.find<InstallmentOperations>();
             for (const InstallmentPlanModel& plan : a.workshop->lists().money().installmentPlans())
                 if (plan.isActive && plan.id && installments->installmentProgressForPlan(plan).remainingAmount > 1000
                     && pages().ids.size() < size_t(runsOf(kRuns)))
                     pages().ids.push_back(*plan.id);
         },
         [](ComposedApplication& a, int run) {
             const qint64 id = pages().ids[size_t(run) % pages().ids.size()];
             pages().plan.reset();
             for (const InstallmentPlanModel& plan : a.workshop->lists().money().installmentPlans())
                 if (plan.id && *plan.id == id)
                     pages().plan = plan;
         },
         [](ComposedApplication& a, int) {
             return pages().plan && a.find<InstallmentOperations>()->addInstallmentPayment(*pages().plan, 250);
         },
         nullptr},
        {"Expense", kRuns, nullptr, nullptr,
         [](ComposedApplication& a, int run) {
             ExpenseModel e;
             const ExpenseCategoryModel& category = a.workshop->lists().money().expenseCategories().front();
             e.categoryId = category.id.value_or(0);
             e.categoryName = category.name;
             e.title = QStringLiteral("كهرباء %1").arg(run);
             e.amount = 25000;
             e.firstDueAt = QDateTime::currentMSecsSinceEpoch();
             return a.find<ExpenseOperations>()->saveExpense(e);
         },
         nullptr},
        {"TechnicianRename", 10, nullptr, nullptr,
         [](ComposedApplication& a, int run) {
             return a.find<TechnicianOperations>()->saveTechnicianProfile(kTechnicians[(run + 1) % 2], QString(),
                                                                          kTechnicians[run % 2]);
         },
         nullptr},
    };
    return list;
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Under KORVANTA_BENCH_SHOW_WRITES, what each reload of the first run read: the lists it
// patched and those it read whole.
QMetaObject::Connection showReloads(ComposedApplication& a, const char* name)
{
    if (!qEnvironmentVariableIsSet("KORVANTA_BENCH_SHOW_WRITES"))
        return {};
    return QObject::connect(a.workshop.get(), &WorkshopController::tablesReloaded, a.workshop.get(),
                            [w = a.workshop.get(), name](const QStringList& tables) {
                                QStringList shown;
#define KORVANTA_SHOW_RELOAD(area, T, list, table, reader)                                      \
    if (tables.contains(QLatin1String(table)))                                                   \
        shown << QStringLiteral(table) + (w->lists().area().list##Model()->lastPatch() ? QStringLiteral(" patched") : QStringLiteral(" WHOLE"));
                                KORVANTA_AREA_TABLE_LISTS(KORVANTA_SHOW_RELOAD)
#undef KORVANTA_SHOW_RELOAD
                                std::fprintf(stderr, "%s: reload: %s\n", name, qPrintable(shown.join(QStringLiteral(", "))));
                            });
}

void runAction(benchmark::State& state, const Action& action)
{
    ComposedApplication& a = app();
    if (action.setUp)
        action.setUp(a);
    a.settle();
    a.catchUpFloor();
    std::vector<qint64> times;
    std::vector<qint64> cpu;
    std::vector<qint64> floors;
    size_t changed = 0;
    int commits = 0;
    int run = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        if (action.prepare)
            action.prepare(a, run);
        a.settle();
        a.catchUpFloor();
        const QMetaObject::Connection shown = run == 0 ? showReloads(a, action.name) : QMetaObject::Connection();
        profiling(true);
        const qint64 cpuBefore = threadCpuNs();
        const qint64 recordingBefore = a.recorder->ownNs();
        timer.start();
        const bool done = action.act(a, run);
        a.settle();
        const qint64 took = timer.nsecsElapsed() - (a.recorder->ownNs() - recordingBefore);
        profiling(false);
        QObject::disconnect(shown);
        cpu.push_back(threadCpuNs() - cpuBefore);
        state.SetIterationTime(double(took) / 1e9);
        if (!done) {
            state.SkipWithError(("the action was refused: " + a.lastMessage.toStdString()).c_str());
            break;
        }
        times.push_back(took);
        commits = a.recorder->commits();
        std::vector<std::string> writes = a.recorder->take();
        if (run == 0 && qEnvironmentVariableIsSet("KORVANTA_BENCH_SHOW_WRITES"))
            for (size_t i = 0; i < writes.size() && i < 12; ++i)
                std::fprintf(stderr, "%s: %.300s\n", action.name, writes[i].c_str());
        floors.push_back(a.floor->run(writes));
        changed = a.floor->changedRows();
        ++run;
    }
    if (action.tearDown)
        action.tearDown(a);
    a.settle();
    a.catchUpFloor();
    if (times.empty())
        return;
    const double p95 = percentile(times, 0.95);
    const double floorP95 = percentile(floors, 0.95);
    state.counters["p95_ms"] = p95;
    state.counters["median_ms"] = percentile(times, 0.5);
    // What the interface thread itself spent (its processor time): the action without the
    // disk's sync times.
    state.counters["cpu_p95_ms"] = percentile(cpu, 0.95);
    state.counters["floor_p95_ms"] = floorP95;
    state.counters["x_floor"] = floorP95 > 0 ? p95 / floorP95 : 0;
    state.counters["frame_share"] = p95 / 16.0;
    state.counters["rows_written"] = double(changed);
    // The floor commits once.
    state.counters["commits"] = commits;
    if (std::string(action.name) == "CashierCheckout") {
        state.counters["first_ms"] = a.firstCheckoutMs;
        state.counters["first_x_floor"] = a.firstCheckoutFloorMs > 0 ? a.firstCheckoutMs / a.firstCheckoutFloorMs : 0;
        state.counters["startup_ms"] = a.startupMs;
    }
}

const bool kRegistered = [] {
    for (const Action& action : actions()) {
        benchmark::RegisterBenchmark((std::string("BM_Composed/") + action.name).c_str(),
                                     [&action](benchmark::State& state) { runAction(state, action); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runsOf(action.runs))
            ->UseManualTime();
    }
    return true;
}();

} // namespace
