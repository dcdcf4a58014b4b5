#pragma once

#include "data/record_rows.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

#include <vector>

// How the saved customers are searched and ordered wherever they are listed: the customers
// section and every form's customer picker.

// The customers whose name, a blank and the phone, lower-cased, contain the query (trimmed and
// lower-cased; empty keeps all), by name comparing character codes.
std::vector<CustomerModel> filterCustomers(RecordSpan<CustomerModel> customers, const QString& query);
// The lower-case text a customer is searched by.
QString customerSearchKey(const CustomerModel& customer);
bool customerNameLess(const CustomerModel& a, const CustomerModel& b);
