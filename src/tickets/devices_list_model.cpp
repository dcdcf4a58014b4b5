#include "tickets/devices_list_model.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "tickets/ticket_operations.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtGui/QColor>

#include <algorithm>

namespace {

constexpr qint64 kWeekMs = 604'800'000;
constexpr qint64 kMonthMs = 2'592'000'000;

// A local day and where it starts and ends.
struct ListedDay
{
    QDate date;
    qint64 start = 0;
    qint64 end = 0;  // the next day's start
};

// The local day of `nowMs`, found again only once the clock leaves the last one: its local
// time conversions took microseconds on every reload of the tickets.
const ListedDay& listedDayOf(qint64 nowMs)
{
    thread_local ListedDay day;
    if (!day.date.isValid() || nowMs < day.start || nowMs >= day.end) {
        const QDate date = QDateTime::fromMSecsSinceEpoch(nowMs).date();
        day = {date, date.startOfDay().toMSecsSinceEpoch(), date.addDays(1).startOfDay().toMSecsSinceEpoch()};
    }
    return day;
}

// Beyond this many separate runs of changed rows a reset costs the view less than the runs.
constexpr size_t kMaxPatchRuns = 64;
constexpr size_t kMaxChangedRows = 256;

QString pickLabel(const TextPair& label, const void* context)
{
    return static_cast<const WorkshopController*>(context)->tr(label.ar, label.en);
}

QVariantMap badge(const QString& icon, const QString& text, QRgb color)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("text"), text},
            {QStringLiteral("color"), QColor::fromRgba(color)}};
}

} // namespace

DevicesListModel::DevicesListModel(WorkshopController& workshop, const TicketListFilters& filters, QObject* parent)
    : QAbstractListModel(parent), m_workshop(workshop), m_filters(filters), m_source(workshop.lists().tickets().devicesModel())
{
    // The keys follow the controller's list row by row, as it patches itself.
    connect(m_source, &QAbstractItemModel::modelReset, this, [this] { rebuildKeys(); });
    connect(m_source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (m_keysBuilt) {
            m_keys.insert(m_keys.begin() + first, size_t(last - first + 1), QString());
            rebuildKeysOf(first, last);
        }
        // The shown rows keep pointing at their tickets until the reload's filter pass.
        for (Shown& s : m_rows) {
            if (s.source >= first)
                s.source += last - first + 1;
        }
        m_lastIsNarrowable = false;
    });
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (m_keysBuilt)
            m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
        for (Shown& s : m_rows) {
            if (s.source > last)
                s.source -= last - first + 1;
            else if (s.source >= first)
                s.source = -1;
        }
        m_lastIsNarrowable = false;
    });
    connect(m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { rebuildKeysOf(from.row(), to.row()); });
    // One filter pass per reload of the tickets or payments, after every list holds its rows.
    connect(&workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        const bool payments = tables.contains(QStringLiteral("device_payments"));
        if (tables.contains(QStringLiteral("devices"))) {
            if (!refilterChangedRows()) {
                m_lastIsNarrowable = false;
                refilter();
            }
        } else if (payments && !m_rows.empty()) {
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {RemainingRole});
        }
    });
    connect(&filters, &TicketListFilters::deviceSearchQueryChanged, this, &DevicesListModel::refilter);
    for (auto signal : {&TicketListFilters::deviceStatusFilterChanged, &TicketListFilters::deviceDateFilterChanged,
                        &TicketListFilters::deviceSpecialFilterChanged}) {
        connect(&filters, signal, this, [this] {
            m_lastIsNarrowable = false;
            refilter();
        });
    }
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
        rebuildKeys();
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
    connect(&workshop, &WorkshopController::numberDateLocaleChanged, this, [this] {
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
    rebuildKeys();
}

void DevicesListModel::rebuildKeys()
{
    // Built again by the first search that needs them: start-up reads the lists without
    // paying for the keys of a search nobody typed yet.
    m_keys.clear();
    m_keysBuilt = false;
    m_lastIsNarrowable = false;
    refilter();
}

void DevicesListModel::ensureKeys()
{
    if (m_keysBuilt)
        return;
    const auto& devices = m_workshop.lists().tickets().devices();
    m_keys.assign(devices.size(), QString());
    m_keysBuilt = true;
    if (!devices.empty())
        rebuildKeysOf(0, int(devices.size()) - 1);
}

void DevicesListModel::rebuildKeysOf(int first, int last)
{
    if (!m_keysBuilt)
        return;
    const auto& devices = m_workshop.lists().tickets().devices();
    for (int i = first; i <= last && size_t(i) < devices.size() && size_t(i) < m_keys.size(); ++i)
        m_keys[size_t(i)] = deviceSearchKey(devices[size_t(i)], pickLabel, &m_workshop);
}

bool DevicesListModel::passes(const DeviceModel& d, qint64 nowMs, qint64 dayStart, qint64 dayEnd) const
{
    const int status = m_filters.deviceStatusFilter();
    if (status != -1 && d.status != status)
        return false;
    switch (m_filters.deviceDateFilter()) {
    case TicketListFilters::DateFilter::Today:
        if (d.createdAt < dayStart || d.createdAt >= dayEnd)
            return false;
        break;
    case TicketListFilters::DateFilter::Week:
        if (d.createdAt <= nowMs - kWeekMs)
            return false;
        break;
    case TicketListFilters::DateFilter::Month:
        if (d.createdAt <= nowMs - kMonthMs)
            return false;
        break;
    case TicketListFilters::DateFilter::All:
        break;
    }
    switch (m_filters.deviceSpecialFilter()) {
    case TicketListFilters::DeviceSpecialFilter::Overdue:
        return isDeviceOverdue(d, nowMs);
    case TicketListFilters::DeviceSpecialFilter::ScheduledToday:
        return isDeviceScheduledToday(d, nowMs);
    case TicketListFilters::DeviceSpecialFilter::None:
        break;
    }
    return true;
}

void DevicesListModel::refilter()
{
    const auto& devices = m_workshop.lists().tickets().devices();
    if (m_keysBuilt && m_keys.size() != devices.size()) {
        // The controller replaced its list without telling the rows apart (never expected).
        m_keysBuilt = false;
        m_lastIsNarrowable = false;
    }
    const QString query = m_filters.deviceSearchQuery().trimmed().toLower();
    if (!query.isEmpty())
        ensureKeys();
    const qint64 now = Clock::instance().nowMs();
    const ListedDay& day = listedDayOf(now);
    const QDate today = day.date;
    const qint64 dayStart = day.start;
    const qint64 dayEnd = day.end;

    std::vector<Shown> rows;
    auto consider = [&](int i) {
        const DeviceModel& d = devices[size_t(i)];
        if (!query.isEmpty() && !m_keys[size_t(i)].contains(query))
            return;
        if (!passes(d, now, dayStart, dayEnd))
            return;
        rows.push_back({d.id.value_or(0), d.createdAt, i});
    };
    if (m_lastIsNarrowable && query.contains(m_lastQuery) && !m_lastQuery.isEmpty()) {
        // Every ticket that holds the longer text held the shorter one: only the last result
        // can match.
        rows.reserve(m_rows.size());
        for (const Shown& s : m_rows)
            consider(s.source);
    } else {
        rows.reserve(devices.size());
        for (int i = 0; i < int(devices.size()); ++i)
            consider(i);
    }
    // The controller's list is newest first; equal times are ordered by the row id, newest
    // first, as the store reads them.
    m_lastQuery = query;
    m_lastIsNarrowable = true;
    m_passDay = today;
    apply(std::move(rows));
}

bool DevicesListModel::refilterChangedRows()
{
    const std::optional<ListPatch>& patch = m_source->lastPatch();
    const qint64 now = Clock::instance().nowMs();
    const ListedDay& day = listedDayOf(now);
    const QDate today = day.date;
    // The special filters read the clock against other fields of every ticket, and a new day
    // moves tickets in and out of today's: every row is judged again. The week and the month
    // only let the oldest rows age out as time passes, which the order finds below.
    const TicketListFilters::DateFilter dates = m_filters.deviceDateFilter();
    if (!patch || m_filters.deviceSpecialFilter() != TicketListFilters::DeviceSpecialFilter::None
        || (dates == TicketListFilters::DateFilter::Today && today != m_passDay))
        return false;
    const QString query = m_filters.deviceSearchQuery().trimmed().toLower();
    if (query != m_lastQuery)
        return false;
    const auto& devices = m_workshop.lists().tickets().devices();
    if (!query.isEmpty())
        ensureKeys();
    if (m_keysBuilt && m_keys.size() != devices.size())
        return false;
    std::vector<int> changed;
    for (size_t at : patch->inserted)
        changed.push_back(int(at));
    for (size_t before : patch->changed)
        changed.push_back(int(patch->positionAfter(before)));
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    // Each row put in moves the rows after it: past a few hundred, one pass over every
    // ticket costs less.
    if (changed.size() > kMaxChangedRows)
        return false;
    for (int at : changed)
        if (at < 0 || size_t(at) >= devices.size())
            return false;
    // The shown rows the reload left alone keep their places; the rows it changed or put in
    // are judged again and go where the order puts them. A row taken out (deleted, or moved
    // and put in again) points nowhere since the controller's patch.
    std::vector<Shown> rows;
    rows.reserve(m_rows.size() + changed.size());
    for (const Shown& shown : m_rows)
        if (shown.source >= 0 && !std::binary_search(changed.begin(), changed.end(), shown.source))
            rows.push_back(shown);
    const auto comesFirst = [](const Shown& a, const Shown& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id > b.id;
    };
    const qint64 dayStart = day.start;
    const qint64 dayEnd = day.end;
    for (int at : changed) {
        const DeviceModel& d = devices[size_t(at)];
        if ((!query.isEmpty() && !m_keys[size_t(at)].contains(query)) || !passes(d, now, dayStart, dayEnd))
            continue;
        const Shown shown{d.id.value_or(0), d.createdAt, at};
        rows.insert(std::upper_bound(rows.begin(), rows.end(), shown, comesFirst), shown);
    }
    // The rows are newest first: those aged out of the week or the month are the last ones.
    if (dates == TicketListFilters::DateFilter::Week || dates == TicketListFilters::DateFilter::Month) {
        const qint64 oldest = now - (dates == TicketListFilters::DateFilter::Week ? kWeekMs : kMonthMs);
        rows.erase(std::partition_point(rows.begin(), rows.end(), [oldest](const Shown& r) { return r.createdAt > oldest; }),
                   rows.end());
    }
    m_lastIsNarrowable = true;
    apply(std::move(rows));
    return true;
}

void DevicesListModel::apply(std::vector<Shown> rows)
{
    const int before = int(m_rows.size());
    // Both lists follow the same order, so one walk finds the runs of removed and inserted rows.
    auto comesFirst = [](const Shown& a, const Shown& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id > b.id;
    };
    struct Run
    {
        bool insert;
        int at;       // position in the list as it stands when the run is applied
        int from;     // first index in `rows` (inserts) or count (removals)
        int count;
    };
    std::vector<Run> runs;
    size_t i = 0;
    size_t j = 0;
    int position = 0;
    while (i < m_rows.size() || j < rows.size()) {
        if (i < m_rows.size() && j < rows.size() && m_rows[i].id == rows[j].id
            && m_rows[i].createdAt == rows[j].createdAt) {
            ++i;
            ++j;
            ++position;
            continue;
        }
        if (j >= rows.size() || (i < m_rows.size() && !comesFirst(rows[j], m_rows[i]))) {
            if (!runs.empty() && !runs.back().insert && runs.back().at == position)
                ++runs.back().count;
            else
                runs.push_back({false, position, 0, 1});
            ++i;
        } else {
            if (!runs.empty() && runs.back().insert && runs.back().at + runs.back().count == position)
                ++runs.back().count;
            else
                runs.push_back({true, position, int(j), 1});
            ++j;
            ++position;
        }
        if (runs.size() > kMaxPatchRuns)
            break;
    }
    if (runs.size() > kMaxPatchRuns) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        for (const Run& run : runs) {
            if (run.insert) {
                beginInsertRows(QModelIndex(), run.at, run.at + run.count - 1);
                m_rows.insert(m_rows.begin() + run.at, rows.begin() + run.from, rows.begin() + run.from + run.count);
                endInsertRows();
            } else {
                beginRemoveRows(QModelIndex(), run.at, run.at + run.count - 1);
                m_rows.erase(m_rows.begin() + run.at, m_rows.begin() + run.at + run.count);
                endRemoveRows();
            }
        }
        // The rows that stayed may point elsewhere in the controller's list, and a changed
        // ticket keeps its place: the shown values are read again.
        m_rows = std::move(rows);
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
    if (before != int(m_rows.size()))
        Q_EMIT countChanged();
}

int DevicesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

const DeviceModel& DevicesListModel::deviceAt(int row) const
{
    static const DeviceModel kGone;
    const int source = m_rows[size_t(row)].source;
    const auto& devices = m_workshop.lists().tickets().devices();
    // A ticket deleted by the reload under way shows nothing until the filter pass drops it.
    return source >= 0 && size_t(source) < devices.size() ? devices[size_t(source)] : kGone;
}

bool DevicesListModel::shows(qint64 rowId) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [rowId](const Shown& row) { return row.id == rowId; });
}

std::vector<DeviceModel> DevicesListModel::devices() const
{
    std::vector<DeviceModel> list;
    list.reserve(m_rows.size());
    for (int r = 0; r < count(); ++r)
        list.push_back(deviceAt(r));
    return list;
}

double DevicesListModel::remainingAt(int row) const
{
    const DeviceModel& d = deviceAt(row);
    // As remainingForDevice, over the payments summed per ticket.
    const double paid = d.paid + m_workshop.lists().tickets().paidSums().of(d.id.toOptional());
    return std::max(0.0, d.estimatedCost - paid);
}

double DevicesListModel::rowIdAt(int row) const
{
    if (row < 0 || row >= count())
        return 0;
    return double(deviceAt(row).id.value_or(0));
}

QVariant DevicesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const DeviceModel& d = deviceAt(index.row());
    return cardValue(m_workshop, d, role, role == RemainingRole ? remainingAt(index.row()) : 0.0);
}

QVariant DevicesListModel::cardValue(const WorkshopController& w, const DeviceModel& d, int role, double remaining)
{
    auto tr = [&w](const QString& ar, const QString& en) { return w.tr(ar, en); };
    switch (role) {
    case RowIdRole:
        return double(d.id.value_or(0));
    case TicketIdRole:
        return d.ticketId;
    case CustomerNameRole:
        return d.customerName;
    case CustomerPhoneRole:
        return d.customerPhone;
    case StatusRole:
        return int(d.status);
    case StatusLabelRole: {
        const TextPair label = deviceStatusLabel(d.status);
        return tr(label.ar, label.en);
    }
    case StatusColorRole:
        return QColor::fromRgba(deviceStatusColor(d.status));
    case DeviceLineRole: {
        QString line = d.deviceModel + QStringLiteral(" • ") + d.issue;
        if (!d.partName.trimmed().isEmpty())
            line += QStringLiteral(" • ") + tr(QStringLiteral("القطعة"), QStringLiteral("Part")) + QStringLiteral(": ")
                    + d.partName.trimmed();
        return line;
    }
    case PhotoTextRole:
        if (d.imagePaths.isEmpty())
            return QString();
        return QString::number(d.imagePaths.size()) + QLatin1Char(' ') + tr(QStringLiteral("صورة"), QStringLiteral("photo(s)"));
    case BadgesRole: {
        QVariantList list;
        const qint64 now = Clock::instance().nowMs();
        if (d.intakePowerState) {
            const TextPair power = intakePowerStateLabel(d.intakePowerState);
            list << badge(QStringLiteral("chip"), tr(power.ar, power.en), *d.intakePowerState == 1 ? 0xFF16A34A : 0xFFDC2626);
        }
        if (d.hasDeviceLock) {
            const TextPair lock = deviceLockTypeLabel(d.deviceLockType);
            list << badge(QStringLiteral("lock"), tr(lock.ar, lock.en), 0xFF7C3AED);
        }
        if (hasTechnician(d))
            list << badge(QStringLiteral("user"), d.technicianName.trimmed(), 0xFF10B981);
        if (d.technicianScheduledAt) {
            const QDate day = QDateTime::fromMSecsSinceEpoch(*d.technicianScheduledAt).date();
            const QLocale locale(numberFormattingLocale(w.regional()->settings()));
            const QString date = locale.toString(day, QStringLiteral("MM/dd"));
            list << badge(QStringLiteral("calendar"), tr(QStringLiteral("موعد"), QStringLiteral("Slot")) + QStringLiteral(": ") + date,
                          0xFF0EA5E9);
        }
        if (hasWarranty(d)) {
            if (d.hasStatus(DeviceStatus::Delivered) && !isWarrantyActive(d, now))
                list << badge(QStringLiteral("shield"), tr(QStringLiteral("ضمان منتهي"), QStringLiteral("Warranty expired")), 0xFFEF4444);
            else if (isWarrantyExpiringSoon(d, now))
                list << badge(QStringLiteral("shield"), tr(QStringLiteral("ضمان ينتهي قريباً"), QStringLiteral("Warranty expiring soon")),
                              0xFF059669);
            else if (isWarrantyActive(d, now))
                list << badge(QStringLiteral("shield-check"),
                              tr(QStringLiteral("ضمان فعّال (%1 يوم)"), QStringLiteral("Active warranty (%1 d)"))
                                  .arg(warrantyDaysLeft(d, now)),
                              0xFF4C8BF5);
            else
                list << badge(QStringLiteral("shield"), tr(QStringLiteral("ضمان مسجل"), QStringLiteral("Warranty set")), 0xFF4C8BF5);
        }
        return list;
    }
    case AgreedRole:
        return w.regional()->formatMoney(d.estimatedCost);
    case DepositRole:
        return w.regional()->formatMoney(d.paid);
    case RemainingRole:
        return w.regional()->formatMoney(remaining);
    case CreatedTextRole:
        return w.regional()->formatDateTimeFromMillis(d.createdAt);
    case IdentityRole:
        return QStringLiteral("desktop-device-") + (d.id ? QString::number(*d.id) : d.ticketId.toString());
    default:
        return {};
    }
}

QVariantMap DevicesListModel::cardTexts(const WorkshopController& workshop, const DeviceModel& device, double remaining)
{
    static const QHash<int, QByteArray> names = [] {
        QHash<int, QByteArray> n;
        n = {{RowIdRole, "rowId"}, {TicketIdRole, "ticketId"}, {CustomerNameRole, "customerName"},
             {CustomerPhoneRole, "customerPhone"}, {StatusRole, "status"}, {StatusLabelRole, "statusLabel"},
             {StatusColorRole, "statusColor"}, {DeviceLineRole, "deviceLine"}, {PhotoTextRole, "photoText"},
             {BadgesRole, "badges"}, {AgreedRole, "agreedText"}, {DepositRole, "depositText"},
             {RemainingRole, "remainingText"}, {CreatedTextRole, "createdText"}, {IdentityRole, "identity"}};
        return n;
    }();
    QVariantMap map;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromLatin1(it.value()), cardValue(workshop, device, it.key(), remaining));
    return map;
}

QHash<int, QByteArray> DevicesListModel::roleNames() const
{
    return {{RowIdRole, "rowId"},
            {TicketIdRole, "ticketId"},
            {CustomerNameRole, "customerName"},
            {CustomerPhoneRole, "customerPhone"},
            {StatusRole, "status"},
            {StatusLabelRole, "statusLabel"},
            {StatusColorRole, "statusColor"},
            {DeviceLineRole, "deviceLine"},
            {PhotoTextRole, "photoText"},
            {BadgesRole, "badges"},
            {AgreedRole, "agreedText"},
            {DepositRole, "depositText"},
            {RemainingRole, "remainingText"},
            {CreatedTextRole, "createdText"},
            {IdentityRole, "identity"}};
}
