/*
 * The setters share one template helper, which is handed the member to write and the signal that
 * announces it. Each filter has its own signal, so changing one leaves bindings to the others
 * alone.
 */
#include "tickets/ticket_list_filters.h"

namespace {

template <class T, class Signal>
void setTicketFilter(TicketListFilters* filters, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    // Stored before the signal goes out, so a slot that reads the filter back gets the new value;
    // an equal value has already returned without a signal.
    field = value;
    Q_EMIT(filters->*changed)();
}

} // namespace

void TicketListFilters::setDeviceSearchQuery(const QString& value)
{
    setTicketFilter(this, m_deviceSearchQuery, value, &TicketListFilters::deviceSearchQueryChanged);
}

void TicketListFilters::setDeviceStatusFilter(int value)
{
    // The status code is stored as given, with no range check.
    setTicketFilter(this, m_deviceStatusFilter, value, &TicketListFilters::deviceStatusFilterChanged);
}

void TicketListFilters::setDeviceDateFilter(DateFilter value)
{
    setTicketFilter(this, m_deviceDateFilter, value, &TicketListFilters::deviceDateFilterChanged);
}

void TicketListFilters::setDeviceSpecialFilter(DeviceSpecialFilter value)
{
    setTicketFilter(this, m_deviceSpecialFilter, value, &TicketListFilters::deviceSpecialFilterChanged);
}

void TicketListFilters::setWarrantySearchQuery(const QString& value)
{
    setTicketFilter(this, m_warrantySearchQuery, value, &TicketListFilters::warrantySearchQueryChanged);
}

void TicketListFilters::setWarrantyFilter(WarrantyFilter value)
{
    setTicketFilter(this, m_warrantyFilter, value, &TicketListFilters::warrantyFilterChanged);
}
