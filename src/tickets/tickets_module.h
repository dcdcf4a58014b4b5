#pragma once

#include "modularity/app_context.h"

// The tickets: their operations, the older installation's data brought in on the first
// start, the devices section's canvas, the device form and details pages, the tracking
// pane's copy button, and the shell's warranties pane and New Device action.
class TicketsModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // The warranties pane with its badge (the warranties expiring soon and expired, none where
    // null, read again after `follow`), without its page (the shell's own tests show it so),
    // the home canvas's New Device action, and the tracking pane on the shell's own page.
    static std::vector<ShellEntry> shellPanes(ShellCount warrantiesNeedingAttention = {}, ShellFollow follow = {});
};
