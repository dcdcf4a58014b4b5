#include "shell/app_ui/customer_picker_state.h"

#include "core/workshop_controller.h"

#include <algorithm>

std::vector<CustomerModel> filterPickerCustomers(const std::vector<CustomerModel>& customers, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    std::vector<CustomerModel> out;
    for (const CustomerModel& customer : customers)
        if (needle.isEmpty() || (customer.name + QLatin1Char(' ') + customer.phone).toLower().contains(needle))
            out.push_back(customer);
    std::stable_sort(out.begin(), out.end(),
                     [](const CustomerModel& a, const CustomerModel& b) { return a.name < b.name; });
    return out;
}

CustomerPickerState::CustomerPickerState(QObject* parent) : QObject(parent) {}

void CustomerPickerState::openWithWorkshopCustomers()
{
    const WorkshopController* w = WorkshopController::qmlInstance();
    open(w ? w->customers() : std::vector<CustomerModel>{});
}

void CustomerPickerState::open(std::vector<CustomerModel> customers)
{
    m_customers = std::move(customers);
    m_query.clear();
    Q_EMIT changed();
}

void CustomerPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

QVariantList CustomerPickerState::rows() const
{
    QVariantList out;
    for (const CustomerModel& customer : filterPickerCustomers(m_customers, m_query))
        out.append(QVariantMap{{QStringLiteral("name"), customer.name}, {QStringLiteral("phone"), customer.phone}});
    return out;
}
