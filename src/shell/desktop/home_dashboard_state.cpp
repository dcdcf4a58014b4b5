#include "shell/desktop/home_dashboard_state.h"

#include "modularity/shell_registry.h"
#include "modularity/published_figure_names.h"

#include "core/money_format.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "inventory/rules/stock_alerts.h"
#include "platform/clock.h"
#include "reports/rules/dashboard_counts.h"
#include "shell/rules/desktop_utility_rules.h"
#include "shell/rules/home_rules.h"
#include "tickets/rules/ticket_rules.h"

#include <QtGui/QColor>
#include <QtCore/QDebug>
#include <QtCore/QVariantMap>

namespace {

constexpr int kLatestDeviceCount = 6;
constexpr int kAgendaCount = 5;
const QString kMaskedAmount = QStringLiteral("*****");
const QString kUnavailable = QStringLiteral("—");

enum class TileTap { DebtsPane, Devices, Warranties, LowStockPane };

struct TileSpec
{
    const char* labelAr;
    const char* labelEn;
    const char* icon;
    QRgb color;
    TileTap tap;
    const char* view;  // the devices' view the tile shows (see ShellActions::kShowDevices)
};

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

RegionalSettings regionalSettingsOf(const WorkshopController& w)
{
    RegionalSettings s;
    s.appLanguage = w.appLanguage();
    s.numberDateFormatPreference = w.numberDateFormatPreference();
    s.countryCode = w.countryCode();
    s.defaultDialCode = w.defaultDialCode();
    s.currencyCode = w.currencyCode();
    s.currencyLocale = w.currencyLocale();
    s.manualCurrencyEnabled = w.manualCurrencyEnabled();
    s.manualCurrencyCode = w.manualCurrencyCode();
    s.whatsappCountryCode = w.whatsappCountryCode();
    return s;
}

// Colours go to QML as colour values, so views can tint them (alpha, lighter) directly.
QColor colorOf(QRgb rgb)
{
    return QColor::fromRgba(rgb);
}

} // namespace

HomeDashboardState::HomeDashboardState(QObject* parent) : QObject(parent) {}

void HomeDashboardState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_workshop = workshop;
    if (m_workshop) {
        WorkshopController* w = m_workshop;
        for (RecordListModel* list : {w->devicesModel(), w->devicePaymentsModel(), w->inventoryItemsModel(),
                                      w->retailProductsModel()})
            m_connections << connect(list, &RecordListModel::contentChanged, this, &HomeDashboardState::invalidate);
        for (auto signal : {&WorkshopController::appLanguageChanged, &WorkshopController::workshopNameChanged,
                            &WorkshopController::homeProfitHiddenChanged, &WorkshopController::currencyCodeChanged,
                            &WorkshopController::currencyLocaleChanged,
                            &WorkshopController::numberDateFormatPreferenceChanged})
            m_connections << connect(w, signal, this, &HomeDashboardState::invalidate);
        // The figures later features publish read lists of their own; every reload may move them.
        m_connections << connect(w, &WorkshopController::tablesReloaded, this, &HomeDashboardState::invalidate);
    }
    Q_EMIT workshopChanged();
    recompute();
}

QString HomeDashboardState::money(double amount) const
{
    return m_workshop ? formatMoney(regionalSettingsOf(*m_workshop), amount) : formatMoneyWithoutSettings(amount);
}

QString HomeDashboardState::tr(const QString& ar, const QString& en) const
{
    return m_workshop ? m_workshop->tr(ar, en) : en;
}

bool HomeDashboardState::profitHidden() const
{
    return m_workshop && m_workshop->homeProfitHidden();
}

int HomeDashboardState::readyPercent() const
{
    ensureFresh();
    return ::readyPercent(m_readyRatio);
}

QVariantList HomeDashboardState::lowStockAlerts() const
{
    ensureFresh();
    if (m_lowStockAlerts)
        return *m_lowStockAlerts;
    QVariantList rows;
    if (m_workshop) {
        try {
            for (const LowStockAlertModel& a : ::lowStockAlerts(m_workshop->inventoryItems(), m_workshop->retailProducts())) {
                const LowStockRowFigures figures = lowStockRowFigures(int(a.quantity), int(a.minQuantity));
                rows.append(QVariantMap{{QStringLiteral("name"), a.name},
                                        {QStringLiteral("sku"), a.sku.trimmed()},
                                        {QStringLiteral("quantity"), a.quantity},
                                        {QStringLiteral("minQuantity"), a.minQuantity},
                                        {QStringLiteral("isRetailProduct"), a.isRetailProduct},
                                        {QStringLiteral("fillRatio"), figures.fillRatio},
                                        {QStringLiteral("shortage"), figures.shortage},
                                        {QStringLiteral("isEmpty"), figures.isEmpty}});
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "Low-stock alerts could not be listed:" << e.what();
        }
    }
    m_lowStockAlerts = rows;
    return rows;
}

void HomeDashboardState::invalidate()
{
    m_stale = true;
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &HomeDashboardState::flushQueued, Qt::QueuedConnection);
}

void HomeDashboardState::flushQueued()
{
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
    auto* self = const_cast<HomeDashboardState*>(this);
    self->compute();
    self->m_notifyPending = true;
}

void HomeDashboardState::recompute()
{
    compute();
    m_notifyPending = false;
    Q_EMIT figuresChanged();
}

void HomeDashboardState::refresh()
{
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
    recompute();
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void HomeDashboardState::compute()
{
    m_stale = false;
    const qint64 now = Clock::instance().nowMs();
    m_isMorning = isMorningHour(QDateTime::fromMSecsSinceEpoch(now).time().hour());
    m_statTiles.clear();
    m_latestDevices.clear();
    m_agenda.clear();
    m_lowStockAlerts.reset();
    m_lowStockAlertCount = 0;
    m_inventorySnapshot.clear();
    m_trackingDevices.clear();
    if (!m_workshop)
        return;
    try {
        const WorkshopController& w = *m_workshop;
        const auto& devices = w.devices();
        const auto& payments = w.devicePayments();
        const QString dateLocale = dateFormattingLocale(regionalSettingsOf(w));

        const QString name = w.workshopName().trimmed();
        m_workshopDisplayName = name.isEmpty() ? tr(QStringLiteral("ورشتك"), QStringLiteral("Your workshop")) : name;

        auto profitText = [&](const std::optional<double>& figure) {
            if (w.homeProfitHidden())
                return kMaskedAmount;
            return figure ? money(*figure) : kUnavailable;
        };
        m_todayProfitText = profitText(w.publishedFigures().value(PublishedFigureNames::kTodayProfit));
        m_monthProfitText = profitText(w.publishedFigures().value(PublishedFigureNames::kMonthProfit));

        m_inRepair = ::inRepairCount(devices);
        m_ready = ::readyCount(devices);
        m_overdue = ::overdueCount(devices, now);
        m_readyRatio = ::readyRatio(m_ready, int(devices.size()));

        auto deviceRow = [&](const DeviceModel& d) {
            const TextPair status = deviceStatusLabel(d.status);
            return QVariantMap{{QStringLiteral("deviceId"), double(d.id.value_or(0))},
                               {QStringLiteral("ticketId"), d.ticketId},
                               {QStringLiteral("customerName"), d.customerName},
                               {QStringLiteral("deviceModel"), d.deviceModel},
                               {QStringLiteral("statusLabel"), tr(status.ar, status.en)},
                               {QStringLiteral("statusColor"), colorOf(deviceStatusColor(d.status))},
                               {QStringLiteral("remainingText"), money(remainingForDevice(d, payments))}};
        };
        for (size_t i = 0; i < devices.size() && i < size_t(kLatestDeviceCount); ++i)
            m_latestDevices.append(deviceRow(devices[i]));
        for (size_t i = 0; i < devices.size() && i < size_t(kTrackingPaneDeviceCount); ++i)
            m_trackingDevices.append(deviceRow(devices[i]));

        const auto tasks = upcomingTechnicianTasks(devices, now);
        for (size_t i = 0; i < tasks.size() && i < size_t(kAgendaCount); ++i) {
            const DeviceModel& d = tasks[i];
            const QString technician = d.technicianName.trimmed();
            const bool late = isTechnicianTaskOverdue(d, now);
            m_agenda.append(QVariantMap{
                {QStringLiteral("deviceId"), double(d.id.value_or(0))},
                {QStringLiteral("technicianName"),
                 technician.isEmpty() ? tr(QStringLiteral("غير محدد"), QStringLiteral("Unassigned")) : technician},
                {QStringLiteral("deviceModel"), d.deviceModel},
                {QStringLiteral("customerName"), d.customerName},
                {QStringLiteral("scheduleText"), formatDateTimeFromMillis(*d.technicianScheduledAt, dateLocale)},
                {QStringLiteral("isOverdue"), late},
                {QStringLiteral("chipText"), late ? tr(QStringLiteral("متأخر"), QStringLiteral("Overdue"))
                                                  : tr(QStringLiteral("مجدول"), QStringLiteral("Scheduled"))}});
        }

        // The count alone: the pane's rows are built when the pane reads them.
        m_lowStockAlertCount = int(::lowStockAlertCount(w.inventoryItems(), w.retailProducts()));

        const auto low = SpareParts::lowStockItems(w.inventoryItems(), size_t(kInventorySnapshotRows));
        for (size_t i = 0; i < low.size(); ++i) {
            const double ratio = inventoryFillRatio(int(low[i].quantity), int(low[i].minQuantity));
            m_inventorySnapshot.append(QVariantMap{{QStringLiteral("name"), low[i].name},
                                                   {QStringLiteral("quantity"), low[i].quantity},
                                                   {QStringLiteral("minQuantity"), low[i].minQuantity},
                                                   {QStringLiteral("fillRatio"), ratio},
                                                   {QStringLiteral("isHealthy"), inventoryRowHealthy(ratio)}});
        }
        m_totalSpareQuantity = 0;
        for (const InventoryItemModel& item : w.inventoryItems())
            m_totalSpareQuantity += item.quantity;
        m_inventoryValueText = money(::inventoryStockValue(w.inventoryItems()));

        const QString zero = money(0);
        const std::optional<double> debtEntries = w.publishedFigures().value(PublishedFigureNames::kDebtEntryCount);
        const std::optional<double> totalDebt = w.publishedFigures().value(PublishedFigureNames::kTotalDebtAmount);
        const QString figures[8] = {
            debtEntries ? QString::number(qint64(*debtEntries)) : kUnavailable,
            totalDebt ? money(*totalDebt) : kUnavailable,
            QString::number(m_inRepair),
            QString::number(m_ready),
            QString::number(m_overdue),
            QString::number(::warrantyActiveCount(devices, now)),
            QString::number(::scheduledTodayCount(devices, now)),
            QString::number(m_lowStockAlertCount),
        };
        for (int i = 0; i < 8; ++i) {
            const TileSpec& tile = kTiles[i];
            QRgb color = tile.color;
            if (tile.tap == TileTap::LowStockPane && m_lowStockAlertCount > 0)
                color = 0xFFEF4444;
            m_statTiles.append(QVariantMap{
                {QStringLiteral("label"), tr(QString::fromUtf8(tile.labelAr), QString::fromUtf8(tile.labelEn))},
                {QStringLiteral("value"), figures[i]},
                {QStringLiteral("icon"), QString::fromLatin1(tile.icon)},
                {QStringLiteral("color"), colorOf(color)},
                {QStringLiteral("hasValue"), figures[i] != kUnavailable && statsTileHasValue(figures[i], zero)}});
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Home figures could not be computed:" << e.what();
    }
}

void HomeDashboardState::activateTile(int index)
{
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
        shell.run(ShellActions::kShowActiveWarranties);
        Q_EMIT openPaneRequested(QStringLiteral("warranties"));
        return;
    case TileTap::Devices:
        shell.run(ShellActions::kShowDevices + QLatin1Char(':') + QLatin1String(tile.view));
        Q_EMIT selectIndexRequested(1);
        return;
    }
}

bool HomeDashboardState::setProfitHidden(bool hidden)
{
    if (!m_workshop)
        return false;
    if (m_workshop->homeProfitHidden() == hidden)
        return true;
    // A view preference of this computer: no data version of its own.
    return m_workshop->saveSetting(Setting::homeProfitHidden, hidden, {SettingSave::KeepDataVersion});
}
