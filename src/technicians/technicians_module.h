#pragma once

#include "modularity/app_context.h"

// The technician directory's codec in the settings load and save, with the workshop's own
// phone keys, and the shell's technicians pane.
class TechniciansModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The technicians pane, as the shell's own tests show it too.
    static std::vector<ShellEntry> shellPanes();
};
