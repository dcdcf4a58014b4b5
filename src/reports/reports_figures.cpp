/*
 * Keeps report figures cached per group and rebuilds a group only when it is asked for while
 * marked stale. A list's content signal sets bits in m_dirty for the groups its table feeds and in
 * m_dirtyTerms for the profit ledger's terms; the later reload summary emits figuresChanged, and
 * the views' next read does the work. Each getter rebuilds its stale group from the workshop
 * lists, clears that bit and returns a reference to the cached member. Date changes are caught
 * both by a midnight timer and by the date-dependent getters themselves.
 */
#include "reports/reports_figures.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <QtCore/QDebug>

ReportsFigures::ReportsFigures(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop)
{
    m_date = Clock::instance().nowLocal().date();
    watch();
    // A read after midnight already sees the new day; the timer tells the views.
    m_midnight = m_workshop.timers().create(TimerFactory::Kind::SingleShot, [this] {
        // The result is ignored on purpose: a getter called just after midnight may have moved the
        // date already, and the views still need the signal.
        followDate();
        // The timer is single-shot, so without this call only the first midnight would be
        // announced.
        armMidnight();
        Q_EMIT figuresChanged();
    });
    armMidnight();
}

ReportsFigures::~ReportsFigures() = default;

void ReportsFigures::setQmlInstance(ReportsFigures* figures)
{
    QmlSingletonSlot<ReportsFigures>::install(figures);
}

ReportsFigures* ReportsFigures::qmlInstance()
{
    return QmlSingletonSlot<ReportsFigures>::installed();
}

ReportsFigures* ReportsFigures::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ReportsFigures>::forEngine("ReportsOps");
}

// Which groups and profit terms each table feeds. A list's content signal comes before the
// reload's summary, so whoever reacts to the summary already reads the new figures.
const ReportsFigures::TableUse ReportsFigures::kTableUses[] = {
    {"devices", kTickets | kDebts | kDesktop, kRepairsTerm},
    {"device_payments", kTickets | kDebts | kDesktop, kRepairsTerm},
    {"customers", kDebts | kDesktop, 0},
    {"inventory_items", kStock | kDesktop, 0},
    {"retail_products", kStock | kDesktop, 0},
    {"retail_sales", kRetailSales | kDebts, kRetailTerm},
    {"retail_sale_returns", kRetailSales | kDebts, kRetailTerm},
    {"inventory_sales", kPartSales | kDebts, kPartsTerm},
    {"inventory_sale_returns", kPartSales | kDebts, kPartsTerm},
    {"inventory_damages", kTickets | kDamages, kDamageTerm},
    {"expenses", kExpenses, kExpensesTerm},
    {"external_debts", kDebts, 0},
    {"external_debt_payments", kDebts, kCollectionsTerm},
    {"installment_plans", kDebts, 0},
    {"installment_payments", kDebts, 0},
};

void ReportsFigures::watch()
{
    WorkshopController& w = m_workshop;
    const std::pair<RecordListModel*, const char*> lists[] = {
        {w.lists().tickets().devicesModel(), "devices"},
        {w.lists().tickets().devicePaymentsModel(), "device_payments"},
        {w.lists().tickets().customersModel(), "customers"},
        {w.lists().stock().inventoryItemsModel(), "inventory_items"},
        {w.lists().retail().retailProductsModel(), "retail_products"},
        {w.lists().retail().retailSalesModel(), "retail_sales"},
        {w.lists().retail().retailSaleReturnsModel(), "retail_sale_returns"},
        {w.lists().stock().inventorySalesModel(), "inventory_sales"},
        {w.lists().stock().inventorySaleReturnsModel(), "inventory_sale_returns"},
        {w.lists().stock().inventoryDamagesModel(), "inventory_damages"},
        {w.lists().money().expensesModel(), "expenses"},
        {w.lists().money().externalDebtsModel(), "external_debts"},
        {w.lists().money().externalDebtPaymentsModel(), "external_debt_payments"},
        {w.lists().money().installmentPlansModel(), "installment_plans"},
        {w.lists().money().installmentPaymentsModel(), "installment_payments"},
    };
    // The init-capture is needed because a lambda in C++17 cannot portably capture a structured
    // binding. The pointer refers to a string literal, so it outlives the connection.
    for (const auto& [list, table] : lists)
        connect(list, &RecordListModel::contentChanged, this, [this, table = table] { markTable(table); });
    // One reload gives at most one figuresChanged, however many tables it names. If devices and
    // customers reload together, both have marked their groups by then, and the loop stops at the
    // first table found.
    connect(&w, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        for (const QString& t : tables) {
            if (readsTable(t)) {
                Q_EMIT figuresChanged();
                return;
            }
        }
    });
}

// Only marks and emits nothing. For "retail_sales" it sets kRetailSales and kDebts, the term
// kRetailTerm and, since a term is affected, both profit bits; "customers" has no term and leaves
// the profits alone. A name absent from kTableUses marks nothing, so the names in watch() must
// match the table exactly.
void ReportsFigures::markTable(const char* table)
{
    for (const TableUse& use : kTableUses) {
        if (qstrcmp(use.table, table) == 0) {
            m_dirty |= use.groups;
            m_dirtyTerms |= use.terms;
            if (use.terms)
                m_dirty |= kProfits | kPeriodProfits;
        }
    }
}

bool ReportsFigures::readsTable(const QString& table) const
{
    for (const TableUse& use : kTableUses) {
        if (table == QLatin1String(use.table))
            return true;
    }
    return false;
}

bool ReportsFigures::followDate()
{
    const QDate today = Clock::instance().nowLocal().date();
    if (today == m_date)
        return false;
    m_date = today;
    // Stock, sales and damage figures are built without the current time, so they stay valid. No
    // ledger term is marked either: the records are the same, only the day they are measured
    // against has moved.
    m_dirty |= kTickets | kExpenses | kProfits | kPeriodProfits | kDebts | kDesktop;
    return true;
}

void ReportsFigures::armMidnight()
{
    const qint64 now = Clock::instance().nowMs();
    // Asking for the start of tomorrow, rather than adding 24 hours, stays right on days that a
    // clock change makes shorter or longer. At 23:59:59.000 the difference is 1000 and the timer
    // runs for 1050 ms.
    const qint64 next = Clock::instance().nowLocal().date().addDays(1).startOfDay().toMSecsSinceEpoch();
    // A few milliseconds past midnight, so the new date is already the clock's.
    m_midnight->start(std::max<qint64>(next - now, 0) + 50);
}

void ReportsFigures::setReceivablesProvider(ReportReceivablesProvider provider)
{
    m_provider = std::move(provider);
    m_dirty |= kDebts;
    Q_EMIT figuresChanged();
}

void ReportsFigures::receivablesChanged()
{
    // Without a provider debts() yields an empty optional whatever changes, so there is nothing to
    // announce.
    if (!m_provider)
        return;
    m_dirty |= kDebts;
    Q_EMIT figuresChanged();
}

// Loads just the terms whose bits are set. This serves both the long-lived ledger, which needs its
// changed terms, and a fresh one, which needs kAllTerms.
void ReportsFigures::fillLedger(ProfitLedger& ledger, unsigned terms)
{
    const WorkshopController& w = m_workshop;
    if (terms & kRepairsTerm)
        ledger.setRepairs(w.lists().tickets().devices(), w.lists().tickets().paidSums());
    if (terms & kRetailTerm)
        ledger.setRetail(w.lists().retail().retailSales(), w.lists().retail().retailSaleReturns());
    if (terms & kPartsTerm)
        ledger.setPartSales(w.lists().stock().inventorySales(), w.lists().stock().inventorySaleReturns());
    if (terms & kDamageTerm)
        ledger.setDamages(w.lists().stock().inventoryDamages());
    if (terms & kCollectionsTerm)
        ledger.setCollections(w.lists().money().externalDebtPayments());
    if (terms & kExpensesTerm)
        ledger.setExpenses(w.lists().money().expenses());
}

// Brings the full ledger up to date term by term. It leaves the kProfits and kPeriodProfits bits
// set, so figures derived from the ledger are still rebuilt afterwards.
const ProfitLedger& ReportsFigures::ledger()
{
    fillLedger(m_ledger, m_dirtyTerms);
    m_dirtyTerms = 0;
    return m_ledger;
}

const ReportTicketFigures& ReportsFigures::tickets()
{
    followDate();
    if (stale(kTickets)) {
        // The current time is taken at the rebuild, so later calls return the same figures until a
        // table or the date marks the group again.
        m_data.tickets = reportTicketFigures(m_workshop.lists().tickets().devices(), m_workshop.lists().tickets().paidSums(), m_workshop.lists().stock().inventoryDamages(),
                                             Clock::instance().nowMs());
        m_dirty &= ~unsigned(kTickets);
    }
    return m_data.tickets;
}

const ReportStockFigures& ReportsFigures::stock()
{
    if (stale(kStock)) {
        m_data.stock = reportStockFigures(m_workshop.lists().stock().inventoryItems(), m_workshop.lists().retail().retailProducts());
        m_dirty &= ~unsigned(kStock);
    }
    return m_data.stock;
}

const ReportSalesFigures& ReportsFigures::sales()
{
    // Retail and part sales fill the same struct but have separate bits, so a change in one does
    // not recount the other.
    if (stale(kRetailSales)) {
        fillRetailSalesFigures(m_data.sales, m_workshop.lists().retail().retailSales(), m_workshop.lists().retail().retailSaleReturns());
        m_dirty &= ~unsigned(kRetailSales);
    }
    if (stale(kPartSales)) {
        fillPartSalesFigures(m_data.sales, m_workshop.lists().stock().inventorySales(), m_workshop.lists().stock().inventorySaleReturns());
        m_dirty &= ~unsigned(kPartSales);
    }
    return m_data.sales;
}

const ReportDamageFigures& ReportsFigures::damages()
{
    if (stale(kDamages)) {
        m_data.damages = reportDamageFigures(m_workshop.lists().stock().inventoryDamages());
        m_dirty &= ~unsigned(kDamages);
    }
    return m_data.damages;
}

const ReportExpenseFigures& ReportsFigures::expenses()
{
    followDate();
    if (stale(kExpenses)) {
        m_data.expenses = reportExpenseFigures(m_workshop.lists().money().expenses(), Clock::instance().nowLocal());
        m_dirty &= ~unsigned(kExpenses);
    }
    return m_data.expenses;
}

const ReportProfitFigures& ReportsFigures::profits()
{
    followDate();
    if (stale(kProfits)) {
        m_data.profits = reportProfitFigures(ledger(), m_date);
        m_dirty &= ~unsigned(kProfits);
    }
    return m_data.profits;
}

// Takes the cheapest current source: the full profit figures if fresh, then its own cache, then a
// rebuild. Whatever marks kProfits also marks kPeriodProfits, so the cache cannot outlive a change
// that happened while the full figures were being returned.
const ReportPeriodProfits& ReportsFigures::periodProfits()
{
    followDate();
    if (!stale(kProfits))
        return m_data.profits;
    if (stale(kPeriodProfits)) {
        // This also holds when profitBetween() has already refreshed the ledger's terms while the
        // profit bits stayed set.
        if (m_dirtyTerms == 0) {
            // Only the date moved: the full ledger still holds every record.
            m_periodProfits = reportPeriodProfits(m_ledger, m_date);
        } else {
            // A temporary ledger limited to the current month avoids refreshing the full one for a
            // few short-period figures. m_dirtyTerms is left untouched, because m_ledger still has
            // those changes to take in.
            ProfitLedger month;
            const LocalPeriod period = localMonthPeriod(m_date.year(), m_date.month());
            month.setWindow(period.fromMs, period.toMs);
            fillLedger(month, kAllTerms);
            m_periodProfits = reportPeriodProfits(month, m_date);
        }
        m_dirty &= ~unsigned(kPeriodProfits);
    }
    return m_periodProfits;
}

const std::optional<ReportDebtFigures>& ReportsFigures::debts()
{
    followDate();
    if (stale(kDebts)) {
        // Cleared first, so a missing provider, an empty answer or an exception leaves no debts
        // instead of outdated ones.
        m_data.debts.reset();
        if (m_provider) {
            try {
                if (const auto receivables = m_provider())
                    m_data.debts = reportDebtFigures(*receivables);
            } catch (const std::exception& e) {
                qWarning().noquote() << "Reports receivables figures could not be computed:" << e.what();
            }
        }
        // Cleared after a caught failure too: the provider is not asked again on every read, but
        // only after the next change that marks kDebts.
        m_dirty &= ~unsigned(kDebts);
    }
    return m_data.debts;
}

const DesktopFigures& ReportsFigures::desktop()
{
    followDate();
    if (stale(kDesktop)) {
        const WorkshopController& w = m_workshop;
        m_desktop = desktopFigures({w.lists().tickets().devices(), w.lists().tickets().devicePayments(), w.lists().tickets().customers(), w.lists().stock().inventoryItems(),
                                    w.lists().retail().retailProducts(), Clock::instance().nowMs(), &w.lists().tickets().paidSums()});
        m_dirty &= ~unsigned(kDesktop);
    }
    // Copied on every call, after any rebuild, since the rebuild replaces the whole struct.
    // Changes such as a new expense mark the profits but not kDesktop, and reach the desktop
    // through these lines.
    const ReportPeriodProfits& p = periodProfits();
    m_desktop.todayProfit = p.todayProfit;
    m_desktop.monthProfit = p.monthProfit;
    m_desktop.todayRetailRevenue = p.todayRetailRevenue;
    m_desktop.todayRetailProfit = p.todayRetailProfit;
    return m_desktop;
}

// Calls the getters for their side effect of refreshing m_data. The returned reference is to that
// shared member, so later getter calls can change what it shows.
const ReportsData& ReportsFigures::data()
{
    tickets();
    stock();
    sales();
    damages();
    expenses();
    profits();
    debts();
    return m_data;
}

double ReportsFigures::profitBetween(qint64 fromMs, qint64 toMs)
{
    // Uses the full ledger because the range may lie outside the current month. The ledger counts
    // in cents, converted here once for the caller.
    return centsToMoney(ledger().profitBetween(fromMs, toMs));
}
