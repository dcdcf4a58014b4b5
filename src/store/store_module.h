#pragma once

#include "modularity/app_context.h"

// The online store joined to the application: the codecs of its three catalog settings before
// the first settings load, its operations (QML singleton StoreOps) under the cloud session, the
// background publish after every change the public store shows, its pane and its action.
class StoreModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The online store pane of the Growth group, without its page (the shell's own tests show
    // it so).
    static std::vector<ShellEntry> shellPanes();
};
