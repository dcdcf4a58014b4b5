#pragma once

#include "core/workshop_controller.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <memory>
#include <vector>

class SqlConnection;
class SqlStatement;

// A large, busy workshop for benchmarks, the one every benchmark reads: customers, their
// tickets with about one and a half payments each, spare parts with a purchase and eight
// counter sales each (some returned), retail products with supplier purchases, and cashier
// sales with two or three lines each (some returned), and shelf locations holding every part
// and product, damaged parts, recurring expenses, installment plans with their payments and
// external debts with theirs. Deterministic: the same sizes give the
// same rows.
struct LargeWorkshopSize
{
    int customers = 20000;
    int tickets = 100000;
    int parts = 10000;
    int sales = 200000;
    int retailProducts = 2000;
    // Shelf locations; every spare part and retail product is kept on one of them.
    int locations = 300;
    // Damaged parts (one in three returned to the supplier), expenses (most of them
    // recurring), installment plans (about three payments each) and external debts (two
    // payments each).
    int damages = 5000;
    int expenses = 200;
    int installmentPlans = 3000;
    int externalDebts = 2000;
};

// Writes the workshop into an open, empty current-version store, in one transaction.
void generateLargeWorkshop(SqlConnection& db, const LargeWorkshopSize& size = {});

// The store folder of the reference workshop, written once per process by gen_large.py
// beside this file (in a temporary folder that lives until the process ends): 100,000
// tickets, 20,000 customers, 10,000 parts and 200,000 sales, 1.16 M rows in a 155 MiB file,
// the same rows on every machine. KORVANTA_BENCH_SCALE (1) scales every row count;
// KORVANTA_BENCH_WORKSHOP names a folder that keeps the workshop from one run to the next.
const QString& sharedLargeWorkshopFolder();
// A copy of that store in `folder`, for a benchmark that writes into it; returns the folder.
QString copyOfLargeWorkshop(const QString& folder);
// The share of the reference workshop's row counts the run uses (KORVANTA_BENCH_SCALE).
double largeWorkshopScale();

// Steps through a statement's rows fetching every value by its own kind, as a reader must,
// and returns a figure built from them so the reads are not optimised away.
qint64 touchRows(SqlStatement& st);

// The platform parts a benchmark's controller runs on, all in memory.
struct BenchPlatform
{
    InMemoryKeyStore keys;
    ManualTimerFactory timers;
    FixedDeviceInfo device;

    // The environment over these parts.
    WorkshopEnvironment environment();
    // A controller over the store AppDatabase has open, with these timers made the process's
    // and no file found on disk, so that a benchmark times the store and not the picture
    // folder; its data is not loaded yet.
    std::unique_ptr<WorkshopController> controllerOffDisk();
};

// A benchmark's own store folder and the controller over it, on the in-memory platform.
struct BenchWorkshop : BenchPlatform
{
    QTemporaryDir folder;
    std::unique_ptr<WorkshopController> workshop;

    // A workshop of `size` generated into the folder, and the controller started on it off
    // disk with its data loaded.
    void openGenerated(const LargeWorkshopSize& size);
};

// A controller started on the shared large workshop as the application starts it, with its
// platform parts in memory; the store is closed again when it goes.
struct LargeWorkshopController : BenchPlatform
{
    std::unique_ptr<WorkshopController> workshop;

    LargeWorkshopController();
    // The same over another store folder (a copy the benchmark changed).
    explicit LargeWorkshopController(const QString& folder);
    ~LargeWorkshopController();
};

// The p-th share (0..1) of timings in nanoseconds, in milliseconds.
double percentile(std::vector<qint64> nanos, double p);
