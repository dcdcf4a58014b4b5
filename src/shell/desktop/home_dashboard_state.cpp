/*
 * Gathers the figures of the home canvas from the registry's ticket and stock sources and the
 * workshop's published figures, and turns them into texts, colours and row maps for QML. Changes
 * of lists and settings only mark the figures stale and queue one flush; compute() then rebuilds
 * them, either in that flush or earlier, when a getter calls ensureFresh(). Three flags carry
 * this: m_stale, m_flushQueued and m_notifyPending. Low-stock rows are built apart, at their first
 * read, and cached until the next compute(). Tile taps and the profit mask go the other way, from
 * the view to the shell and the settings.
 */
#include "shell/desktop/home_dashboard_state.h"

#include "modularity/home_figures.h"
#include "modularity/shell_registry.h"
#include "modularity/published_figure_names.h"

#include "core/money_format.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "shell/rules/desktop_utility_rules.h"
#include "shell/rules/home_rules.h"

#include <QtGui/QColor>
#include <QtCore/QDebug>
#include <QtCore/QVariantMap>

#include <algorithm>

namespace {

constexpr int kLatestDeviceCount = 6;
constexpr int kAgendaCount = 5;
// The mask has a fixed length, so it does not show how large the hidden amount is.
const QString kMaskedAmount = QStringLiteral("*****");
// Besides being shown, the dash is compared with the finished texts to decide a tile's hasValue,
// so it must stay different from any text a real figure can give.
const QString kUnavailable = QStringLiteral("—");

enum class TileTap { DebtsPane, Devices, Warranties, LowStockPane };

struct TileSpec
{
    const char* labelAr;
    const char* labelEn;
    const char* icon;
    QRgb color;
    TileTap tap;
    const char* view;  // the devices' view the tile shows (see ShellAction::ShowDevices)
};

// The position in this table is the tile's identity. compute() pairs entry i with figures[i], and
// activateTile() takes the same index from the view, so a reordering has to be made in both
// arrays. Index 4, for example, is labelled Overdue, shows m_overdue and taps through to the
// "overdue" view. Colours are 0xAARRGGBB, here with full alpha.
const TileSpec kTiles[8] = {
    {"الديون المفتوحة", "Open Debts", "hand-coins", 0xFFF97316, TileTap::DebtsPane, ""},
    {"إجمالي الديون", "Total Debts", "wallet", 0xFFEF4444, TileTap::DebtsPane, ""},
    {"قيد التصليح", "In Repair", "wrench", 0xFFFF9F43, TileTap::Devices, "1"},
    {"جاهز", "Ready", "badge-check", 0xFF2ED573, TileTap::Devices, "2"},
    {"متأخر", "Overdue", "clock", 0xFFFF6B6B, TileTap::Devices, "overdue"},
    {"ضمان فعّال", "Active Warranty", "shield", 0xFF4C8BF5, TileTap::Warranties, ""},
    {"جدول اليوم", "Today Schedule", "users", 0xFF10B981, TileTap::Devices, "scheduledToday"},
    {"تنبيهات المخزون", "Stock Alerts", "package", 0xFF16A34A, TileTap::LowStockPane, ""},
};

// Colours go to QML as colour values, so views can tint them (alpha, lighter) directly.
QColor colorOf(QRgb rgb)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    return QColor::fromRgba(rgb);
}

} // namespace

HomeDashboardState::HomeDashboardState(QObject* parent) : QObject(parent) {}

void HomeDashboardState::setWorkshop(WorkshopController* workshop)
{
    // Setting the same workshop again does nothing: no second set of connections, no signals and
    // no rebuild.
    if (workshop == m_workshop)
        return;
    // The stored handles cut just the links made below. Without this, a replaced workshop that is
    // still alive would go on marking these figures stale.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_workshop = workshop;
    if (m_workshop) {
        WorkshopController* w = m_workshop;
        // The ticket, payment, stock and product lists share one base type and one signal, so a
        // single loop covers them.
        for (RecordListModel* list : {w->lists().tickets().devicesModel(), w->lists().tickets().devicePaymentsModel(), w->lists().stock().inventoryItemsModel(),
                                      w->lists().retail().retailProductsModel()})
            m_connections << connect(list, &RecordListModel::contentChanged, this, &HomeDashboardState::invalidate);
        // The loop works because these signals have the same type; one with other parameters could
        // not join this list. They matter since the figures are stored as finished texts, which a
        // new language, currency or date format makes out of date.
        for (auto signal : {&RegionalSettingsGroup::appLanguageChanged, &RegionalSettingsGroup::currencyCodeChanged,
                            &RegionalSettingsGroup::currencyLocaleChanged,
                            &RegionalSettingsGroup::numberDateFormatPreferenceChanged})
            m_connections << connect(&w->settings().regional(), signal, this, &HomeDashboardState::invalidate);
        m_connections << connect(&w->settings().identity(), &IdentitySettingsGroup::workshopNameChanged, this,
                                 &HomeDashboardState::invalidate);
        // The masked profit texts are built in compute(), so a change of the mask has to trigger a
        // rebuild too.
        m_connections << connect(&w->settings().home(), &HomeSettingsGroup::homeProfitHiddenChanged, this,
                                 &HomeDashboardState::invalidate);
        // The figures later features publish read lists of their own; every reload may move them.
        m_connections << connect(w, &WorkshopController::tablesReloaded, this, &HomeDashboardState::invalidate);
    }
    Q_EMIT workshopChanged();
    recompute();
}

QString HomeDashboardState::money(double amount) const
{
    return m_workshop ? formatMoney(m_workshop->regional()->settings(), amount) : formatMoneyWithoutSettings(amount);
}

// This overload stands beside the tr() that Q_OBJECT declares, which takes const char*. Callers
// must pass QString values: two plain literals would pick Qt's function, which reads the second as
// a disambiguation and not as the English text.
QString HomeDashboardState::tr(const QString& ar, const QString& en) const
{
    return m_workshop ? m_workshop->tr(ar, en) : en;
}

bool HomeDashboardState::profitHidden() const
{
    // Read straight from the setting, without ensureFresh(), so it is current even while a rebuild
    // is still queued.
    return m_workshop && m_workshop->settings().home().homeProfitHidden();
}

int HomeDashboardState::readyPercent() const
{
    ensureFresh();
    // The leading :: is needed, because inside the class the plain name finds this method and
    // hides the free function.
    return ::readyPercent(m_readyRatio);
}

QVariantList HomeDashboardState::lowStockAlerts() const
{
    // This must come before the cache is tested: a stale state runs compute(), which empties the
    // cache. The other way round, the old rows would be returned after a change.
    ensureFresh();
    if (m_lowStockAlerts)
        return *m_lowStockAlerts;
    QVariantList rows;
    const HomeStock* stock = ShellRegistry::instance().homeStock();
    if (m_workshop && stock && stock->alerts) {
        try {
            for (const HomeStockAlert& a : stock->alerts()) {
                const LowStockRowFigures figures = lowStockRowFigures(int(a.quantity), int(a.minQuantity));
                rows.append(QVariantMap{{QStringLiteral("name"), a.name},
                                        {QStringLiteral("sku"), a.sku},
                                        {QStringLiteral("quantity"), a.quantity},
                                        {QStringLiteral("minQuantity"), a.minQuantity},
                                        {QStringLiteral("isRetailProduct"), a.isRetailProduct},
                                        {QStringLiteral("fillRatio"), figures.fillRatio},
                                        {QStringLiteral("shortage"), figures.shortage},
                                        {QStringLiteral("isEmpty"), figures.isEmpty}});
            }
        } catch (const std::exception& e) {
            // The rows gathered before the failure are cached below like a full list, so a failing
            // source is not asked again on every read, but after the next compute().
            qWarning().noquote() << "Low-stock alerts could not be listed:" << e.what();
        }
    }
    m_lowStockAlerts = rows;
    return rows;
}

void HomeDashboardState::invalidate()
{
    // Set before the early return on purpose. Within one burst a getter may already have rebuilt
    // the figures and cleared the flag, and a later signal must mark them stale again. If four
    // lists change and tablesReloaded follows, five calls arrive here and one flush is queued.
    m_stale = true;
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &HomeDashboardState::flushQueued, Qt::QueuedConnection);
}

void HomeDashboardState::flushQueued()
{
    // Cleared first, so that a change arriving during the rebuild can queue a flush of its own. If
    // neither flag below is set, recompute() has already run since the change and there is nothing
    // left to do.
    m_flushQueued = false;
    if (m_stale) {
        recompute();
    } else if (m_notifyPending) {
        // A read computed the figures before this turn: the views still learn of them.
        m_notifyPending = false;
        Q_EMIT figuresChanged();
    }
}

void HomeDashboardState::ensureFresh() const
{
    if (!m_stale)
        return;
    // The getters are const but may have to rebuild. No signal is sent from here, since a binding
    // that is just reading a figure would be told to run again in the middle of its read.
    // m_notifyPending leaves that to flushQueued(), which is sure to come: m_stale is set only in
    // invalidate(), and that makes certain a flush is queued.
    auto* self = const_cast<HomeDashboardState*>(this);
    self->compute();
    self->m_notifyPending = true;
}

void HomeDashboardState::recompute()
{
    compute();
    // Cleared before the signal, so a flush still in the queue does not notify the views a second
    // time for the same figures.
    m_notifyPending = false;
    Q_EMIT figuresChanged();
}

void HomeDashboardState::refresh()
{
    // A handler of refreshingChanged, or anything run during the load, may call refresh() again;
    // the flag turns such a call into nothing.
    if (m_refreshing)
        return;
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    if (m_workshop) {
        try {
            m_workshop->loadData();
        } catch (const std::exception& e) {
            m_workshop->showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                  tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                      + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    // Runs after a failed load as well. Signals from the load may have queued a flush, but this
    // clears m_stale, so that flush finds no work unless something changes in between.
    recompute();
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void HomeDashboardState::compute()
{
    // Cleared at the start and not at the end, so that a change signalled during the work marks
    // the figures stale again and is not lost.
    m_stale = false;
    // The clock is read once, so the greeting and the ticket figures are worked out for the same
    // moment.
    const qint64 now = Clock::instance().nowMs();
    m_isMorning = isMorningHour(QDateTime::fromMSecsSinceEpoch(now).time().hour());
    m_statTiles.clear();
    m_latestDevices.clear();
    m_agenda.clear();
    // Dropping the cache makes the next read of lowStockAlerts() ask the stock source again.
    m_lowStockAlerts.reset();
    m_lowStockAlertCount = 0;
    m_inventorySnapshot.clear();
    m_trackingDevices.clear();
    if (!m_workshop)
        return;
    ++m_figureBuilds;
    try {
        const WorkshopController& w = *m_workshop;
        const ShellRegistry& shell = ShellRegistry::instance();
        const QString dateLocale = dateFormattingLocale(w.regional()->settings());

        const QString name = w.settings().identity().workshopName().trimmed();
        // A name of blanks alone counts as no name, as it was trimmed first.
        m_workshopDisplayName = name.isEmpty() ? tr(QStringLiteral("ورشتك"), QStringLiteral("Your workshop")) : name;

        // The mask is tested before the figure: while profits are hidden, a missing figure also
        // shows the stars, not the dash.
        auto profitText = [&](const std::optional<double>& figure) {
            if (w.settings().home().homeProfitHidden())
                return kMaskedAmount;
            return figure ? money(*figure) : kUnavailable;
        };
        m_todayProfitText = profitText(w.publishedFigures().value(PublishedFigureNames::kTodayProfit));
        m_monthProfitText = profitText(w.publishedFigures().value(PublishedFigureNames::kMonthProfit));

        // The parts the features give; one not composed shows a dash and empty lists.
        const HomeTickets* ticketSource = shell.homeTickets();
        const HomeStock* stockSource = shell.homeStock();
        // One read serves two lists, so it asks for as many of the newest tickets as the longer
        // one needs; the loops below cut each list to its own length.
        const std::optional<HomeTicketFigures> tickets =
            ticketSource && ticketSource->read
                ? std::optional(ticketSource->read(now, size_t(std::max(kLatestDeviceCount, kTrackingPaneDeviceCount)),
                                                   size_t(kAgendaCount)))
                : std::nullopt;
        const std::optional<HomeStockFigures> stock =
            stockSource && stockSource->read ? std::optional(stockSource->read(size_t(kInventorySnapshotRows)))
                                             : std::nullopt;
        // An empty set of figures lets the code below run without a null check each time. Whether
        // tickets were really given is still asked of the optional, so the tiles can tell a dash
        // from a true 0.
        const HomeTicketFigures noTickets;
        const HomeTicketFigures& t = tickets ? *tickets : noTickets;

        m_inRepair = t.inRepair;
        m_ready = t.ready;
        m_overdue = t.overdue;
        m_readyRatio = ::readyRatio(m_ready, t.ticketCount);

        auto deviceRow = [&](const HomeTicketRow& d) {
            return QVariantMap{{QStringLiteral("deviceId"), d.deviceId},
                               {QStringLiteral("ticketId"), d.ticketId},
                               {QStringLiteral("customerName"), d.customerName},
                               {QStringLiteral("deviceModel"), d.deviceModel},
                               {QStringLiteral("statusLabel"), tr(d.status.ar, d.status.en)},
                               {QStringLiteral("statusColor"), colorOf(d.statusColor)},
                               {QStringLiteral("remainingText"), money(d.remaining)}};
        };
        for (size_t i = 0; i < t.newest.size() && i < size_t(kLatestDeviceCount); ++i)
            m_latestDevices.append(deviceRow(t.newest[i]));
        for (size_t i = 0; i < t.newest.size() && i < size_t(kTrackingPaneDeviceCount); ++i)
            m_trackingDevices.append(deviceRow(t.newest[i]));

        // The agenda is not cut here; its length rests on the kAgendaCount handed to the read
        // above.
        for (const HomeAgendaRow& d : t.agenda) {
            m_agenda.append(QVariantMap{
                {QStringLiteral("deviceId"), d.deviceId},
                {QStringLiteral("technicianName"),
                 d.technicianName.isEmpty() ? tr(QStringLiteral("غير محدد"), QStringLiteral("Unassigned")) : d.technicianName},
                {QStringLiteral("deviceModel"), d.deviceModel},
                {QStringLiteral("customerName"), d.customerName},
                {QStringLiteral("scheduleText"), formatDateTimeFromMillis(d.scheduledAt, dateLocale)},
                {QStringLiteral("isOverdue"), d.overdue},
                {QStringLiteral("chipText"), d.overdue ? tr(QStringLiteral("متأخر"), QStringLiteral("Overdue"))
                                                       : tr(QStringLiteral("مجدول"), QStringLiteral("Scheduled"))}});
        }

        // The count alone: the pane's rows are built when the pane reads them.
        m_lowStockAlertCount = stock ? stock->alertCount : 0;
        if (stock) {
            for (const HomeStockRow& row : stock->lowest) {
                const double ratio = inventoryFillRatio(int(row.quantity), int(row.minQuantity));
                m_inventorySnapshot.append(QVariantMap{{QStringLiteral("name"), row.name},
                                                       {QStringLiteral("quantity"), row.quantity},
                                                       {QStringLiteral("minQuantity"), row.minQuantity},
                                                       {QStringLiteral("fillRatio"), ratio},
                                                       {QStringLiteral("isHealthy"), inventoryRowHealthy(ratio)}});
            }
        }
        m_totalSpareQuantity = stock ? stock->totalQuantity : 0;
        m_inventoryValueText = stock ? money(stock->stockValue) : kUnavailable;

        const QString zero = money(0);
        // Published figures are doubles, so the number of entries is cast to a whole number before
        // it is shown: 3.0 becomes "3".
        const std::optional<double> debtEntries = w.publishedFigures().value(PublishedFigureNames::kDebtEntryCount);
        const std::optional<double> totalDebt = w.publishedFigures().value(PublishedFigureNames::kTotalDebtAmount);
        auto count = [&](bool given, int value) { return given ? QString::number(value) : kUnavailable; };
        const QString figures[8] = {
            debtEntries ? QString::number(qint64(*debtEntries)) : kUnavailable,
            totalDebt ? money(*totalDebt) : kUnavailable,
            count(bool(tickets), m_inRepair),
            count(bool(tickets), m_ready),
            count(bool(tickets), m_overdue),
            count(bool(tickets), t.warrantyActive),
            count(bool(tickets), t.scheduledToday),
            count(bool(stock), m_lowStockAlertCount),
        };
        for (int i = 0; i < 8; ++i) {
            const TileSpec& tile = kTiles[i];
            // A copy, because the table is constant: with 3 alerts the stock tile turns from green
            // to red, and with 0, or with no stock source, it keeps its own colour.
            QRgb color = tile.color;
            if (tile.tap == TileTap::LowStockPane && m_lowStockAlertCount > 0)
                color = 0xFFEF4444;
            // hasValue rules out the dash first; other texts go to statsTileHasValue together with
            // zero, which is formatted by the same money() as the debt total.
            m_statTiles.append(QVariantMap{
                {QStringLiteral("label"), tr(QString::fromUtf8(tile.labelAr), QString::fromUtf8(tile.labelEn))},
                {QStringLiteral("value"), figures[i]},
                {QStringLiteral("icon"), QString::fromLatin1(tile.icon)},
                {QStringLiteral("color"), colorOf(color)},
                {QStringLiteral("hasValue"), figures[i] != kUnavailable && statsTileHasValue(figures[i], zero)}});
        }
    } catch (const std::exception& e) {
        // The tiles are appended last, so a failure before that leaves them empty. m_stale stays
        // clear, so the work is tried again at the next change or refresh, not at every read.
        qWarning().noquote() << "Home figures could not be computed:" << e.what();
    }
}

void HomeDashboardState::activateTile(int index)
{
    // The index comes from QML, so it is checked before it reaches the table; the 8 must follow
    // the table's length.
    if (!m_workshop || index < 0 || index >= 8)
        return;
    // The feature that owns the lists sets their filters; without it a tap opens the list as it
    // stands.
    const ShellRegistry& shell = ShellRegistry::instance();
    const TileSpec& tile = kTiles[index];
    switch (tile.tap) {
    case TileTap::DebtsPane:
        Q_EMIT openPaneRequested(QStringLiteral("debts"));
        return;
    case TileTap::LowStockPane:
        Q_EMIT openPaneRequested(QStringLiteral("lowStock"));
        return;
    case TileTap::Warranties:
        // The handler runs before the signal, so the filter request is made before the shell is
        // asked to open the pane. The devices case keeps the same order.
        shell.run(ShellAction::name(ShellAction::ShowActiveWarranties));
        Q_EMIT openPaneRequested(QStringLiteral("warranties"));
        return;
    case TileTap::Devices:
        shell.run(ShellAction::withArgument(ShellAction::ShowDevices, QLatin1String(tile.view)));
        Q_EMIT selectIndexRequested(1);
        return;
    }
}

bool HomeDashboardState::setProfitHidden(bool hidden)
{
    if (!m_workshop)
        return false;
    // An unchanged choice counts as success without a write. After a real change the views follow
    // through homeProfitHiddenChanged, which setWorkshop() connects to invalidate().
    if (m_workshop->settings().home().homeProfitHidden() == hidden)
        return true;
    // A view preference of this computer: no data version of its own.
    return m_workshop->saveSetting(Setting::homeProfitHidden, hidden, {SettingSave::KeepDataVersion});
}
