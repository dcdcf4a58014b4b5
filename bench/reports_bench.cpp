// The reports page on the large workshop (100,000 tickets, 200,000 cashier sales, 80,000 part
// sales, damages, expenses, installment plans and external debts): every figure the page shows
// (the snapshot, both profit series, the header card and the tab badges) built the first time,
// then again after a one-row write and its reload, and one layout pass of the header tiles.
// Floor: SQLite stepping through the same rows. Goals: the first build under 150 ms, a change
// within one frame (16 ms, write and reload included), a tile layout pass under 1 ms.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "reports/rules/report_layout.h"
#include "reports/report_sections.h"
#include "reports/reports_figures.h"

#include <benchmark/benchmark.h>

namespace {

struct Bench : BenchPlatform
{
    std::unique_ptr<WorkshopController> workshop;

    Bench()
    {
        AppDatabase::resetForTests(sharedLargeWorkshopFolder());
        workshop = controllerOffDisk();
        workshop->loadData();
    }

    ReportTexts texts()
    {
        WorkshopController* w = workshop.get();
        ReportTexts t;
        t.tr = [w](const QString& ar, const QString& en) { return w->tr(ar, en); };
        t.money = [w](double amount) { return w->regional()->formatMoney(amount); };
        t.dateTime = [w](qint64 ms) { return w->regional()->formatDateTimeFromMillis(ms); };
        t.monthLabel = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy/MM")); };
        t.compact = [](double amount) { return compactNumber(amount, QStringLiteral("en_US")); };
        t.dayName = [](const QDate& d) { return shortDayName(d, QStringLiteral("en")); };
        t.recurrence = [](ExpenseRecurrenceUnit, qint64) { return QStringLiteral("Monthly"); };
        t.resolution = [](InventoryDamageResolution) { return QStringLiteral("Workshop loss"); };
        t.statusLabel = [](qint64) { return QStringLiteral("Ready"); };
        return t;
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

// Everything the page shows at a build: the snapshot, the six tab cards, the header card and
// the selected section's records.
qint64 buildPage(ReportsFigures& figures, const ReportTexts& texts)
{
    const ReportsData& data = figures.data();
    qint64 touched = reportTabCards(data, texts).size();
    touched += reportHeaderCard(data, texts, QStringLiteral("2026/03/14 - 10:30")).size();
    touched += reportSection(ReportsTab::Overview, data, texts).size();
    return touched;
}

void BM_ReportsFloorSqliteRows(benchmark::State& state)
{
    bench();
    SqlConnection& db = AppDatabase::instance().database();
    const char* const tables[] = {"devices", "device_payments", "retail_sales", "retail_sale_returns",
                                  "inventory_sales", "inventory_sale_returns", "inventory_damages", "expenses",
                                  "external_debt_payments", "inventory_items", "retail_products"};
    for (auto _ : state) {
        qint64 touched = 0;
        for (const char* t : tables) {
            SqlStatement st(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
            touched += touchRows(st);
        }
        benchmark::DoNotOptimize(touched);
    }
}

void BM_ReportsFirstBuild(benchmark::State& state)
{
    Bench& b = bench();
    const ReportTexts texts = b.texts();
    for (auto _ : state) {
        ReportsFigures figures(*b.workshop);
        benchmark::DoNotOptimize(buildPage(figures, texts));
    }
}

// Each group of the snapshot on its own, the first time: where a first build spends its time.
void BM_ReportsFirstBuildGroup(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        ReportsFigures figures(*b.workshop);
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(figures.tickets().openCount); break;
        case 1: benchmark::DoNotOptimize(figures.stock().lowStockAlertCount); break;
        case 2: benchmark::DoNotOptimize(figures.sales().retailCreditDue); break;
        case 3: benchmark::DoNotOptimize(figures.damages().totalDamageLoss); break;
        case 4: benchmark::DoNotOptimize(figures.expenses().monthExpenseTotal); break;
        case 5: benchmark::DoNotOptimize(figures.profits().monthProfit); break;
        default: benchmark::DoNotOptimize(figures.desktop().deviceCount); break;
        }
    }
}

void BM_ReportsAfterOneRowWrite(benchmark::State& state)
{
    Bench& b = bench();
    const ReportTexts texts = b.texts();
    ReportsFigures figures(*b.workshop);
    buildPage(figures, texts);
    qint64 serial = 0;
    for (auto _ : state) {
        ExternalDebtPaymentModel payment;
        payment.externalDebtId = 1;
        payment.amount = 10.0;
        payment.createdAt = 1'700'000'000'000 + ++serial;
        insertRow(AppDatabase::instance().database(), Schema::table(u"external_debt_payments"), withoutId(payment.toMap()));
        b.workshop->loadData();
        benchmark::DoNotOptimize(buildPage(figures, texts));
    }
}

void BM_ReportsTabSwitch(benchmark::State& state)
{
    Bench& b = bench();
    const ReportTexts texts = b.texts();
    ReportsFigures figures(*b.workshop);
    figures.data();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % kReportsTabCount;
        benchmark::DoNotOptimize(reportSection(ReportsTab(tab), figures.data(), texts).size());
    }
}

void BM_HeaderTilesLayoutPass(benchmark::State& state)
{
    Bench& b = bench();
    ReportsFigures figures(*b.workshop);
    figures.desktop();
    WorkshopController* w = b.workshop.get();
    const DesktopMetricTexts texts{[w](double amount) { return w->regional()->formatMoney(amount); },
                                   [w](const QString& ar, const QString& en) { return w->tr(ar, en); }};
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 6;
        benchmark::DoNotOptimize(desktopMetricsForIndex(index, figures.desktop(), texts).size());
    }
}

} // namespace

BENCHMARK(BM_ReportsFloorSqliteRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsFirstBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsFirstBuildGroup)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsAfterOneRowWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsTabSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaderTilesLayoutPass)->Unit(benchmark::kMicrosecond);
