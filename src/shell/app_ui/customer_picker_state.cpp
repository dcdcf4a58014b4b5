/*
 * Holds the customer list and search text behind a picker and turns them into rows for QML.
 * Opening replaces the list and clears the query, a new search text replaces the query alone, and
 * both emit one shared signal, on which bindings read the rows again. The filtered result is not
 * stored, so the filter runs at each read.
 */
#include "shell/app_ui/customer_picker_state.h"

#include "core/workshop_controller.h"
#include "data/customer_search.h"

#include <algorithm>

std::vector<CustomerModel> filterPickerCustomers(RecordSpan<CustomerModel> customers, const QString& query)
{
    return filterCustomers(customers, query);
}

CustomerPickerState::CustomerPickerState(QObject* parent) : QObject(parent) {}

void CustomerPickerState::pickContactFromAddressBook()
{
    // The desktop offers no address book to read: say so and leave the form as it is.
    if (WorkshopController* w = WorkshopController::qmlInstance())
        w->showSnack(w->tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                     w->tr(QStringLiteral("جهات الاتصال غير مدعومة على هذا النظام"),
                           QStringLiteral("Contacts are not supported on this platform")),
                     false);
}

void CustomerPickerState::openWithWorkshopCustomers()
{
    const WorkshopController* w = WorkshopController::qmlInstance();
    // Without a controller the picker still opens, with no customers.
    open(w ? w->lists().tickets().customers().toVector() : std::vector<CustomerModel>{});
}

void CustomerPickerState::open(std::vector<CustomerModel> customers)
{
    m_customers = std::move(customers);
    m_query.clear();
    Q_EMIT changed();
}

void CustomerPickerState::setQuery(const QString& query)
{
    // Equal text emits nothing, which keeps a two-way binding from looping and spares a needless
    // filter run.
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
