/*
 * Turns the shared ticket filters into chip lists and a count for QML, and turns chip taps back
 * into filter changes. A tap writes to the filters, their change signals come back through the
 * connections made when the operations object is set, and QML then reads the chips again with the
 * new selection. Until that object is set, the getters give empty results and the actions do
 * nothing.
 */
#include "tickets/devices_canvas_state.h"

#include "core/workshop_controller.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDebug>
#include <QtCore/QLocale>
#include <QtGui/QColor>

namespace {

// Written as 0xAARRGGBB. The leading FF matters, because QColor::fromRgba keeps the alpha and 00
// there would make the chip colour transparent.
constexpr QRgb kAccent = 0xFF10B981;
constexpr QRgb kOverdue = 0xFFFF6B6B;

} // namespace

DevicesCanvasState::DevicesCanvasState(QObject* parent) : PageState(parent) {}

WorkshopController* DevicesCanvasState::workshop() const
{
    // The QPointer turns null when the operations object is destroyed, so callers must test the
    // result each time.
    return m_operations ? &m_operations->workshop() : nullptr;
}

void DevicesCanvasState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    // Drops the links to the previous object, which may live on and would otherwise keep
    // refreshing this page with its changes.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_operations = operations;
    watchLanguage(workshop());
    if (WorkshopController* w = workshop()) {
        for (auto signal : {&TicketListFilters::deviceStatusFilterChanged, &TicketListFilters::deviceDateFilterChanged,
                            &TicketListFilters::deviceSpecialFilterChanged})
            m_connections << connect(m_operations->filters(), signal, this, &DevicesCanvasState::chipsChanged);
        // The count is text formatted for the number locale, so it changes with the locale even
        // when the number of rows stays the same.
        m_connections << connect(w, &WorkshopController::numberDateLocaleChanged, this, &DevicesCanvasState::countChanged);
        m_connections << connect(m_operations->filteredDevices(), &DevicesListModel::countChanged, this,
                                 &DevicesCanvasState::countChanged);
    }
    // Sent last, once the new object and its connections are in place, because handlers read the
    // getters at once. Chips and count have their own signals and need telling too.
    Q_EMIT operationsChanged();
    Q_EMIT chipsChanged();
    Q_EMIT countChanged();
}

DevicesListModel* DevicesCanvasState::devices() const
{
    return m_operations ? m_operations->filteredDevices() : nullptr;
}

QVariantList DevicesCanvasState::dateChips() const
{
    QVariantList list;
    const WorkshopController* w = workshop();
    if (!w)
        return list;
    using F = TicketOperations::DateFilter;
    // The value goes to QML as an int and comes back through selectDate, which casts it to the
    // same enum.
    const struct {
        F value;
        const char16_t* ar;
        const char16_t* en;
    } chips[] = {{F::Today, u"اليوم", u"Today"}, {F::Week, u"الأسبوع", u"Week"}, {F::Month, u"الشهر", u"Month"}, {F::All, u"الكل", u"All"}};
    for (const auto& c : chips) {
        list << QVariantMap{{QStringLiteral("value"), int(c.value)},
                            {QStringLiteral("label"), w->tr(QString::fromUtf16(c.ar), QString::fromUtf16(c.en))},
                            {QStringLiteral("selected"), m_operations->filters()->deviceDateFilter() == c.value}};
    }
    return list;
}

QVariantList DevicesCanvasState::statusChips() const
{
    QVariantList list;
    const WorkshopController* w = workshop();
    if (!w)
        return list;
    using S = TicketOperations::DeviceSpecialFilter;
    // Status chips count as selected only while no special view is on. After the overdue chip the
    // status filter is -1 as well, so without this test "All" would light up beside "Overdue".
    const bool plain = m_operations->filters()->deviceSpecialFilter() == S::None;
    auto chip = [&](int value, const QString& label, QRgb color, bool selected) {
        list << QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label},
                            {QStringLiteral("color"), QColor::fromRgba(color)}, {QStringLiteral("selected"), selected}};
    };
    chip(kAllStatusesChip, w->tr(QStringLiteral("كل الحالات"), QStringLiteral("All")), kAccent,
         plain && m_operations->filters()->deviceStatusFilter() == -1);
    // Status codes 0 to 4 serve directly as chip values. The special chips take 5 and 6, so a
    // further status code would collide with them.
    for (int status = 0; status <= 4; ++status) {
        const TextPair label = deviceStatusLabel(status);
        chip(status, w->tr(label.ar, label.en), deviceStatusColor(status), plain && m_operations->filters()->deviceStatusFilter() == status);
    }
    chip(kOverdueChip, w->tr(QStringLiteral("متأخر"), QStringLiteral("Overdue")), kOverdue,
         m_operations->filters()->deviceSpecialFilter() == S::Overdue);
    chip(kTodayScheduleChip, w->tr(QStringLiteral("جدول اليوم"), QStringLiteral("Today Schedule")), kAccent,
         m_operations->filters()->deviceSpecialFilter() == S::ScheduledToday);
    return list;
}

QString DevicesCanvasState::countText() const
{
    const DevicesListModel* model = devices();
    if (!model)
        return QString();
    // A model exists only when the operations object does, so workshop() is not null here.
    return QLocale(numberFormattingLocale(workshop()->regional()->settings())).toString(model->count());
}

void DevicesCanvasState::selectDate(int dateFilter)
{
    if (m_operations)
        m_operations->filters()->setDeviceDateFilter(TicketOperations::DateFilter(dateFilter));
}

void DevicesCanvasState::selectStatus(int chip)
{
    TicketOperations* t = m_operations;
    if (!t)
        return;
    using S = TicketOperations::DeviceSpecialFilter;
    if (chip == kOverdueChip || chip == kTodayScheduleChip) {
        // The special views replace the status choice: a status left at 2, say, would hide overdue
        // tickets of other statuses.
        t->filters()->setDeviceStatusFilter(-1);
        t->filters()->setDeviceDateFilter(TicketOperations::DateFilter::All);
        t->filters()->setDeviceSpecialFilter(chip == kOverdueChip ? S::Overdue : S::ScheduledToday);
        return;
    }
    // Anything outside 0 to 4, such as kAllStatusesChip, becomes -1, meaning every status. The
    // date filter is left alone, so it stays at All after leaving a special view.
    t->filters()->setDeviceStatusFilter(chip >= 0 && chip <= 4 ? chip : -1);
    t->filters()->setDeviceSpecialFilter(S::None);
}

void DevicesCanvasState::setSearchText(const QString& text)
{
    if (m_operations)
        m_operations->filters()->setDeviceSearchQuery(text);
}

bool DevicesCanvasState::deleteDevice(double rowId)
{
    if (!m_operations)
        return false;
    // QML numbers are doubles, which hold whole ids exactly up to 2^53. The deletion takes the
    // full record, so an id that finds none returns false.
    const auto device = m_operations->getDeviceById(qint64(rowId));
    return device && m_operations->deleteDevice(*device);
}

bool DevicesCanvasState::copyTrackingLink(double rowId)
{
    return m_operations && m_operations->copyTrackingLinkForDevice(rowId);
}

void DevicesCanvasState::reload()
{
    WorkshopController* w = workshop();
    if (!w || m_refreshing)
        return;
    // Set before the signal and the load, so a reload requested while this one runs returns at
    // once.
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    try {
        w->loadData();
    } catch (const std::exception& e) {
        // The exception ends here, so the flag below is still cleared and later reloads are not
        // blocked.
        qWarning().noquote() << "Devices reload failed:" << e.what();
    }
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}
