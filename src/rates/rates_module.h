#pragma once

#include "modularity/app_context.h"

// The exchange-rate quotes and the vendor's roadmap joined to the application: the built-in
// roadmap shown from the start, the public configuration read before the quotes, the start-up
// roadmap load and the roadmap pane's refresh action.
class RatesModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The Tivrano pane of the Communication group and its home action, shown only while the
    // section may be, without its page.
    static std::vector<ShellEntry> shellPanes();
};
