/*
 * Turns the workshop's tickets into the warranties page's rows, counts and filter pills. rebuild
 * takes one clock reading, orders the warranties, prepares their search keys and counts, and ends
 * in refilter, which hands the matching rows to the list model. A new filter or search text needs
 * only refilter, which works on the list and keys already kept. The same clock reading goes to the
 * model, so filter, labels and colours agree on what has expired. The filter and the search text
 * live in the operations' filters, so a change made elsewhere reaches this page through their
 * signals.
 */
#include "tickets/warranties_state.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "reports/rules/dashboard_counts.h"
#include "tickets/rules/ticket_rules.h"

#include <QtGui/QColor>

namespace {

constexpr QRgb kGreen = 0xFF10B981;
constexpr QRgb kBlue = 0xFF4C8BF5;
constexpr QRgb kEmerald = 0xFF059669;
constexpr QRgb kRed = 0xFFEF4444;
constexpr QRgb kGrey = 0xFF94A3B8;

// A plain function has no captures, so the controller arrives through `context`. Callers must pass
// a WorkshopController there, since the cast cannot check it.
QString workshopLabel(const TextPair& label, const void* context)
{
    return static_cast<const WorkshopController*>(context)->tr(label.ar, label.en);
}

// The order decides: a ticket not yet delivered is grey whatever its dates say, and expired is
// asked before expiring soon. Blue is left for a delivered ticket with neither.
QRgb accentOf(const DeviceModel& d, qint64 now)
{
    if (!d.hasStatus(DeviceStatus::Delivered))
        return kGrey;
    if (isWarrantyExpired(d, now))
        return kRed;
    if (isWarrantyExpiringSoon(d, now))
        return kEmerald;
    return kBlue;
}

} // namespace

void WarrantyDevicesListModel::replace(std::vector<DeviceModel> devices, qint64 nowMs)
{
    beginResetModel();
    m_devices = std::move(devices);
    // Replaced within the same reset as the rows, so a view never reads new rows against the old
    // time.
    m_nowMs = nowMs;
    endResetModel();
}

int WarrantyDevicesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant WarrantyDevicesListModel::data(const QModelIndex& index, int role) const
{
    // Without a workshop there is nothing to translate or format with, so each role answers with
    // an empty value.
    if (!index.isValid() || size_t(index.row()) >= m_devices.size() || !m_workshop)
        return {};
    const DeviceModel& d = m_devices[size_t(index.row())];
    const WorkshopController& w = *m_workshop;
    const qint64 now = m_nowMs;
    switch (role) {
    case RowIdRole:
        return double(d.id.value_or(0));
    case TitleRole:
        return d.customerName + QStringLiteral(" • ") + d.deviceModel;
    case SubtitleRole:
        return d.ticketId + QStringLiteral(" • ") + d.customerPhone;
    case WarrantyLabelRole: {
        const TextPair label = warrantyStatusLabel(d, now);
        return w.tr(label.ar, label.en);
    }
    case AccentRole:
        return QColor::fromRgba(accentOf(d, now));
    case EndTextRole:
        return w.tr(QStringLiteral("ينتهي في"), QStringLiteral("Ends on")) + QStringLiteral(": ")
               + (d.warrantyUntilAt ? w.regional()->formatDateTimeFromMillis(*d.warrantyUntilAt)
                                    : w.tr(QStringLiteral("غير محدد"), QStringLiteral("Unspecified")));
    case RemainingTextRole: {
        // Asked in the same order as in accentOf, so text and colour tell the same story. For a
        // running warranty, 0 days left reads "Ends today" and 1 reads "1 day(s) left".
        if (!d.hasStatus(DeviceStatus::Delivered))
            return w.tr(QStringLiteral("يبدأ احتسابه بعد التسليم"), QStringLiteral("Starts after delivery"));
        if (isWarrantyExpired(d, now))
            return w.tr(QStringLiteral("انتهى الضمان"), QStringLiteral("Warranty expired"));
        const qint64 days = warrantyDaysLeft(d, now);
        if (days < 1)
            return w.tr(QStringLiteral("ينتهي اليوم"), QStringLiteral("Ends today"));
        return w.tr(QStringLiteral("متبقي %1 يوم"), QStringLiteral("%1 day(s) left")).arg(days);
    }
    case StatusLabelRole: {
        const TextPair label = deviceStatusLabel(d.status);
        return w.tr(label.ar, label.en);
    }
    case StatusColorRole:
        return QColor::fromRgba(deviceStatusColor(d.status));
    case PartNameRole:
        // A name made of spaces only becomes an empty string.
        return d.partName.trimmed();
    case WarrantyNoteRole:
        return d.warrantyNote.trimmed();
    default:
        return {};
    }
}

QHash<int, QByteArray> WarrantyDevicesListModel::roleNames() const
{
    // QML delegates read the rows by these names, so a renamed one has to be changed there too.
    return {{RowIdRole, "rowId"},           {TitleRole, "title"},
            {SubtitleRole, "subtitle"},     {WarrantyLabelRole, "warrantyLabel"},
            {AccentRole, "accent"},         {EndTextRole, "endText"},
            {RemainingTextRole, "remainingText"}, {StatusLabelRole, "statusLabel"},
            {StatusColorRole, "statusColor"}, {PartNameRole, "partName"},
            {WarrantyNoteRole, "warrantyNote"}};
}

WarrantiesState::WarrantiesState(QObject* parent) : PageState(parent) {}

void WarrantiesState::retranslate()
{
    // The search keys are built with translated labels, so a new language needs new keys and not
    // just a repaint. rebuild does not announce the filter, hence the signal after it.
    rebuild();
    Q_EMIT filterChanged();
}

WorkshopController* WarrantiesState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

void WarrantiesState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    // Cut before the new operations are stored, so that the old ones can no longer trigger a
    // refilter here.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_operations = operations;
    WorkshopController* w = workshop();
    m_model.setWorkshop(w);
    watchTables(w, {QStringLiteral("devices")});
    if (w) {
        m_connections << connect(w, &WorkshopController::numberDateLocaleChanged, this, &WarrantiesState::rebuild);
        m_connections << connect(m_operations->filters(), &TicketListFilters::warrantySearchQueryChanged, this, &WarrantiesState::refilter);
        // The pills carry a "selected" mark, so a new filter is announced in addition to the new
        // list; a new search text changes only the list.
        m_connections << connect(m_operations->filters(), &TicketListFilters::warrantyFilterChanged, this, [this] {
            refilter();
            Q_EMIT filterChanged();
        });
    }
    Q_EMIT operationsChanged();
    rebuild();
    Q_EMIT filterChanged();
}

void WarrantiesState::rebuild()
{
    WorkshopController* w = workshop();
    if (!w)
        return;
    const qint64 now = Clock::instance().nowMs();
    m_builtAtMs = now;
    const auto& all = w->lists().tickets().devices();
    // The end date is dereferenced below without a check, so warrantyDevices must return only
    // tickets that have one.
    m_ordered = warrantyDevices(all, now);
    // Runs parallel to m_ordered: key i belongs to ticket i, so the two must be rebuilt together
    // and in the same order.
    m_keys.clear();
    m_keys.reserve(m_ordered.size());
    for (const DeviceModel& d : m_ordered)
        m_keys.push_back(warrantySearchKey(d, now, w->regional()->formatDateTimeFromMillis(*d.warrantyUntilAt), workshopLabel, w));
    // Counted over the full ticket list, so neither the filter nor the search changes these
    // numbers.
    m_totalCount = warrantyTotalCount(all);
    m_activeCount = warrantyActiveCount(all, now);
    m_expiringSoonCount = warrantyExpiringSoonCount(all, now);
    m_expiredCount = warrantyExpiredCount(all, now);
    Q_EMIT countsChanged();
    refilter();
}

void WarrantiesState::refilter()
{
    WorkshopController* w = workshop();
    if (!w)
        return;
    // Converted by number, so the values of WarrantyFilter and WarrantyView have to stay aligned.
    const auto view = WarrantyView(int(m_operations->filters()->warrantyFilter()));
    // contains() compares case here, so a match relies on the keys being lower-case as well. A
    // query of spaces only becomes empty and hides nothing.
    const QString query = m_operations->filters()->warrantySearchQuery().trimmed().toLower();
    std::vector<DeviceModel> shown;
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        // Uses the time of the last rebuild, not a fresh one, so the rows shown fit the counts.
        if (!isInWarrantyView(m_ordered[i], view, m_builtAtMs))
            continue;
        if (!query.isEmpty() && !m_keys[i].contains(query))
            continue;
        shown.push_back(m_ordered[i]);
    }
    m_model.replace(std::move(shown), m_builtAtMs);
    Q_EMIT listChanged();
}

QVariantList WarrantiesState::filterPills() const
{
    QVariantList list;
    const WorkshopController* w = workshop();
    if (!w)
        return list;
    using F = TicketOperations::WarrantyFilter;
    const struct {
        F value;
        const char16_t* ar;
        const char16_t* en;
        QRgb color;
    } pills[] = {{F::All, u"الكل", u"All", kGreen},
                 {F::Active, u"فعّال", u"Active", kBlue},
                 {F::ExpiringSoon, u"ينتهي قريباً", u"Expiring", kEmerald},
                 {F::Expired, u"منتهي", u"Expired", kRed}};
    for (const auto& p : pills) {
        // The number under "value" is the one selectFilter expects back.
        list << QVariantMap{{QStringLiteral("value"), int(p.value)},
                            {QStringLiteral("label"), w->tr(QString::fromUtf16(p.ar), QString::fromUtf16(p.en))},
                            {QStringLiteral("color"), QColor::fromRgba(p.color)},
                            {QStringLiteral("selected"), m_operations->filters()->warrantyFilter() == p.value}};
    }
    return list;
}

void WarrantiesState::selectFilter(int warrantyFilter)
{
    // Only stores the choice; the list and the pills follow through the filters' signal. The
    // number is cast without a range check, so it should be one that filterPills gave out.
    if (m_operations)
        m_operations->filters()->setWarrantyFilter(TicketOperations::WarrantyFilter(warrantyFilter));
}

void WarrantiesState::setSearchText(const QString& text)
{
    // Stored as typed; trimming and lower-casing happen in refilter, so the filters keep the
    // user's own text.
    if (m_operations)
        m_operations->filters()->setWarrantySearchQuery(text);
}
