#pragma once

#include "modularity/app_context.h"

class RetailOperations;
class ScanFeedback;

// The cashier: its operations and scan beep, the sale receipt, the shortage print and the
// barcode labels (printing), the Cashier section's page and the products-and-sales page the
// shell's Storehouse action opens.
class RetailModule final : public AppModule
{
public:
    void install(AppContext& context) override;

    // What install() gives the operations it builds, over a cashier built elsewhere (a test's).
    static void connect(AppContext& context, RetailOperations& operations, ScanFeedback& feedback);
};
