#pragma once

#include "data/inventory_records.h"

#include <functional>

// The credit payment of a part sale, which the debts page (customers and receivables) records
// but the parts inventory above it owns: the inventory's module installs its operation, the
// debts page calls it. Kept beside the controller's hooks, one routine, on the event loop's
// thread.
namespace PartSalePayments {

using Handler = std::function<bool(const InventorySaleModel& sale, double amount)>;
// An empty handler removes the installed one.
void install(Handler handler);
bool isInstalled();
// True when the payment was recorded; every outcome shows its own message. False, with
// nothing written, while no handler is installed.
bool record(const InventorySaleModel& sale, double amount);

} // namespace PartSalePayments
