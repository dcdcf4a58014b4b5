// The printed reports on the large workshop (100,000 tickets, 20,000 customers, 200,000
// cashier sales, 80,000 part sales, damages, expenses, plans and debts): the statistics text
// of one month and of one year, the customer statement of the customer with the most tickets
// and the all-customers summary. Floor: SQLite stepping through the rows each text reads.
// Goals: a month's statistics under 100 ms, a year's under 300 ms, the all-customers text
// under 200 ms.
#include "large_workshop.h"

#include "data/app_database.h"
#include "receivables/customer_operations.h"
#include "reports/printed/customer_report.h"
#include "reports/printed/statistics_report.h"
#include "reports/printed/whole_list_reports.h"

#include <QtCore/QHash>

#include <benchmark/benchmark.h>

namespace {

LargeWorkshopController& large()
{
    static LargeWorkshopController controller;
    return controller;
}

qint64 floorOf(std::initializer_list<const char*> tables)
{
    SqlConnection& db = AppDatabase::instance().database();
    qint64 touched = 0;
    for (const char* t : tables) {
        SqlStatement st(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
        touched += touchRows(st);
    }
    return touched;
}

void BM_PrintedStatisticsFloorSqliteRows(benchmark::State& state)
{
    large();
    for (auto _ : state)
        benchmark::DoNotOptimize(floorOf({"devices", "device_payments", "retail_sales", "retail_sale_returns", "inventory_sales",
                                          "inventory_sale_returns", "inventory_damages", "expenses", "installment_plans",
                                          "installment_payments", "external_debts", "external_debt_payments"}));
}

void BM_PrintedStatisticsMonth(benchmark::State& state)
{
    WorkshopController& w = *large().workshop;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            buildStatisticsRangeReportMessage(w, QDate(2024, 6, 1), QStringLiteral("Monthly"), QDate(2024, 6, 30)).size());
}

void BM_PrintedStatisticsYear(benchmark::State& state)
{
    WorkshopController& w = *large().workshop;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            buildStatisticsRangeReportMessage(w, QDate(2024, 1, 1), QStringLiteral("Yearly"), QDate(2024, 12, 31)).size());
}

const CustomerModel& busiestCustomer()
{
    static const CustomerModel customer = [] {
        const WorkshopController& w = *large().workshop;
        QHash<QString, int> tickets;
        for (const DeviceModel& d : w.lists().tickets().devices())
            ++tickets[d.customerPhone];
        const CustomerModel* best = &w.lists().tickets().customers().front();
        for (const CustomerModel& c : w.lists().tickets().customers())
            if (tickets.value(c.phone) > tickets.value(best->phone))
                best = &c;
        return *best;
    }();
    return customer;
}

void BM_PrintedCustomerReportBusiest(benchmark::State& state)
{
    WorkshopController& w = *large().workshop;
    const CustomerModel& customer = busiestCustomer();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCustomerReportMessage(w, customer).size());
}

void BM_PrintedAllCustomersFloorSqliteRows(benchmark::State& state)
{
    large();
    for (auto _ : state)
        benchmark::DoNotOptimize(floorOf({"customers", "devices", "device_payments", "retail_sales", "installment_plans"}));
}

void BM_PrintedAllCustomers(benchmark::State& state)
{
    // The customers' figures are grouped once per reload by the customers, as in the app; the
    // report reads that index.
    WorkshopController& w = *large().workshop;
    CustomerOperations customers(w);
    const CustomerFiguresIndex* figures = &customers.cardFigures();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCompactAllCustomersReportMessage(w, 210, figures).size());
}

void BM_PrintedAllDevices(benchmark::State& state)
{
    WorkshopController& w = *large().workshop;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCompactAllDevicesReportMessage(w, 210).size());
}

} // namespace

BENCHMARK(BM_PrintedStatisticsFloorSqliteRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedStatisticsMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedStatisticsYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedCustomerReportBusiest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedAllCustomersFloorSqliteRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedAllCustomers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedAllDevices)->Unit(benchmark::kMillisecond);
