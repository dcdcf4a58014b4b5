// One keystroke of the link sheet and of the product finder on the large workshop (12,000
// products on 300 shelves), against SQLite alone filtering the same rows with instr(lower()).
// The search keys are built once per reload (timed on its own); a keystroke only filters,
// scores and sorts.
#include "large_workshop.h"

#include "data/app_database.h"
#include "inventory/rules/product_location_rules.h"

#include <benchmark/benchmark.h>

namespace {

// Measures how long a typed query takes to filter parts and retail products together by their text
// and shelf. The lists, the search index and the first shelf's contents are read from the shared
// store once and then reused, so the keystroke benchmarks time no loading. The benchmark argument
// is an index into these queries, which is why each DenseRange runs from 0 to 3 and must follow
// the length of the array. The queries are lower case because the SQLite floor lowers only the
// text it searches, not the query.
const char* const kQueries[] = {"a", "scr", "case 19", "s42"};

struct Lists
{
    std::vector<InventoryItemModel> items;
    std::vector<RetailProductModel> products;
    std::vector<ProductLocationModel> locations;
    std::vector<LocatedProduct> index;
    LocationLinkChoice choice;  // what the first shelf holds
};

const Lists& lists()
{
    // Runs on the first call only. It also switches the process-wide store to the shared workshop,
    // which the SQLite floor depends on.
    static const Lists l = [] {
        AppDatabase::resetForTests(sharedLargeWorkshopFolder());
        Lists out;
        AppDatabase& store = AppDatabase::instance();
        out.items = store.reads().getInventoryItems();
        out.products = store.reads().getRetailProducts();
        out.locations = store.reads().getProductLocations();
        out.index = locatedProducts(out.items, out.products, out.locations, QStringLiteral("No location"));
        std::optional<qint64> first;
        if (!out.locations.empty())
            first = out.locations.front().id;
        // Parts and products come from separate tables, so the same id can occur in both; the
        // choice therefore keeps a set for each. Rows without an id cannot be entered.
        for (const InventoryItemModel& i : out.items) {
            if (i.id && i.locationId == first)
                out.choice.items.insert(*i.id);
        }
        for (const RetailProductModel& p : out.products) {
            if (p.id && p.locationId == first)
                out.choice.products.insert(*p.id);
        }
        return out;
    }();
    return l;
}

QString queryOf(const benchmark::State& state)
{
    return QString::fromLatin1(kQueries[state.range(0)]);
}

void BM_LocationSearchKeysPerReload(benchmark::State& state)
{
    const Lists& l = lists();
    // Works from the lists already in memory, so the time is that of building the index, without
    // the SQL reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(locatedProducts(l.items, l.products, l.locations, QStringLiteral("No location")));
}
BENCHMARK(BM_LocationSearchKeysPerReload)->Unit(benchmark::kMillisecond);

void BM_LocationLinkSheetKeystroke(benchmark::State& state)
{
    const Lists& l = lists();
    const QString query = queryOf(state);
    // Kept outside the loop so that the count of the last pass can be reported; query and index
    // stay the same, so one pass stands for all.
    size_t rows = 0;
    for (auto _ : state) {
        const auto entries = locationLinkEntries(l.index, l.choice, LocationLinkFilter::All, query);
        rows = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_LocationLinkSheetKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LocationFinderKeystroke(benchmark::State& state)
{
    const Lists& l = lists();
    const QString query = queryOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(findLocatedProducts(l.index, query));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_LocationFinderKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The floor: SQLite reads and filters the same rows by the same joined, lower-cased text.
void BM_LocationSearchSqliteFloor(benchmark::State& state)
{
    // Called for its side effect of opening the shared store; the lists themselves are not used
    // here.
    lists();
    SqlConnection& db = AppDatabase::instance().database();
    // Builds the shelf text in SQL: name 'Shelf A' with code ' S42 ' gives 'Shelf A • S42', a
    // blank code gives just 'Shelf A', and a row whose location is not found gives the same 'No
    // location' that the index is built with.
    const QString label = QStringLiteral(
        "IFNULL((SELECT l.name || CASE WHEN trim(l.code) = '' THEN '' ELSE ' • ' || trim(l.code) END "
        "FROM product_locations l WHERE l.id = t.locationId), 'No location')");
    // Prepared once, outside the timing. The single arg() fills both %1 markers, and UNION ALL
    // keeps rows that look alike in both tables. The query must occur as one unbroken piece, so
    // 'case 19' matches with its space.
    SqlStatement st(db, QStringLiteral("SELECT t.id, t.name, t.sku, t.quantity, t.sellPrice FROM retail_products t "
                                       "WHERE instr(lower(t.name || ' ' || t.sku || ' ' || t.category || ' ' || %1), ?) > 0 "
                                       "UNION ALL "
                                       "SELECT t.id, t.name, t.sku, t.quantity, t.unitCost FROM inventory_items t "
                                       "WHERE instr(lower(t.name || ' ' || t.sku || ' ' || t.category || ' ' || %1), ?) > 0")
                               .arg(label));
    const QString query = queryOf(state);
    for (auto _ : state) {
        // SQLite refuses new bindings on a statement that is still being stepped, so the reset
        // comes first. Each half of the union has its own placeholder, hence the query is bound
        // twice.
        st.reset();
        st.bind(1, query).bind(2, query);
        benchmark::DoNotOptimize(touchRows(st));
    }
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_LocationSearchSqliteFloor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
