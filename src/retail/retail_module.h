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
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // What connect() gives the operations it built, over a cashier built elsewhere (a test's).
    static void connect(AppContext& context, RetailOperations& operations, ScanFeedback& feedback);
};
