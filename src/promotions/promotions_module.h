#pragma once

#include "modularity/app_context.h"

// The discount coupons: their operations (PromotionOps), the Discounts pane's page, and the
// shell action the distribution sheet's "Link first" runs.
class PromotionsModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // What the Prizes' and Discounts' badges read (none where null): the campaigns waiting for
    // a draw and the coupons still usable, and the signals after which they are read again.
    struct BadgeCounts
    {
        ShellCount endedRaffleCampaigns;
        ShellCount activeDiscountCoupons;
        ShellFollow follow;
    };
    // The Prizes and Discounts panes of the Operations group, with their badges and home places
    // but without their pages (the shell's own tests show them so).
    static std::vector<ShellEntry> shellPanes(const BadgeCounts& counts = {});
};
