#pragma once

#include "modularity/app_context.h"

// The reports: the page the Reports section shows, today's and this month's profit for the
// home screen, the debts ledger's figures handed over as the receivables compute them, and the
// printed reports (the customer statement, the shortage sheets, the shell's printer buttons and
// "Print report" quick action with the host of their sheets).
class ReportsModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
