#pragma once

#include "modularity/app_context.h"

// The device check's place in the shell: the "Device check" pane shows the inspection page,
// and the Operations group of the sidebar and the command deck opens it.
class InspectionModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The Device check pane as the shell's own tests show it: without its page and without its
    // place in the Operations group, which the module adds when composed.
    static std::vector<ShellEntry> shellPanes();
};
