/*
 * Picks the customers a query matches and returns copies of them ordered by name.
 */
#include "data/customer_search.h"

#include <algorithm>

QString customerSearchKey(const CustomerModel& customer)
{
    // One joined text lets a query span both fields: "ann 05" finds Ann with phone 0555.
    return (customer.name + QLatin1Char(' ') + customer.phone).toLower();
}

bool customerNameLess(const CustomerModel& a, const CustomerModel& b)
{
    return a.name < b.name;  // UTF-16 code units: no collation, as the lists have always sorted
}

std::vector<CustomerModel> filterCustomers(RecordSpan<CustomerModel> customers, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    std::vector<CustomerModel> out;
    for (const CustomerModel& customer : customers)
        if (needle.isEmpty() || customerSearchKey(customer).contains(needle))
            out.push_back(customer);
    // Stable, so customers with equal names keep their incoming order.
    std::stable_sort(out.begin(), out.end(), customerNameLess);
    return out;
}
