#pragma once

#include "modularity/app_context.h"

// The tools store joined to the application: its client over the cloud session, the page of
// the shell's tools store pane, and the check of an awaited deposit on each return of the
// application.
class ToolsStoreModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The tools store pane, first of the Growth group and fourth at home, without its page (the
    // shell's own tests show it so).
    static std::vector<ShellEntry> shellPanes();
};
