/*
 * Holds one replaceable handler and passes each sale and amount to it; until one is installed,
 * record answers false.
 */
#include "core/part_sale_payments.h"

namespace PartSalePayments {
namespace {
Handler& installed()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static Handler handler;
    return handler;
}
} // namespace

void install(Handler handler)
{
    installed() = std::move(handler);
}

bool isInstalled()
{
    return bool(installed());
}

bool record(const InventorySaleModel& sale, double amount)
{
    const Handler& handler = installed();
    return handler ? handler(sale, amount) : false;
}

} // namespace PartSalePayments
