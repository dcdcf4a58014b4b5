#pragma once

#include "modularity/app_context.h"

// The printing: the print operations, the printer settings, the service receipts and device
// labels of the ticket pages, the plain-text reports and the counter's prints (sale receipts,
// barcode and shelf-location labels), and the Settings pane's printing section.
class PrintingModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
