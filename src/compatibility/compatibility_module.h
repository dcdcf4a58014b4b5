#pragma once

#include "modularity/app_context.h"

// The parts-compatibility search joined to the application: its operations on the cloud
// session, the shell's compatibility pane and the page of its own for `openCompatibility`.
class CompatibilityModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The compatibility pane, last of the Growth group, without its page (the shell's own tests
    // show it so).
    static std::vector<ShellEntry> shellPanes();
};
