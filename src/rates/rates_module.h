#pragma once

#include "modularity/app_context.h"

class RatesOperations;

// The exchange-rate quotes and the vendor's roadmap joined to the application: the built-in
// roadmap shown from the start, the public configuration read before the quotes, the start-up
// roadmap load and the roadmap pane's refresh action.
class RatesModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;

    // The Tivrano pane of the Communication group and its home action, shown only while
    // `mayShow` holds (read again after `follow`; never where null), without its page.
    static std::vector<ShellEntry> shellPanes(std::function<bool()> mayShow = {}, ShellFollow follow = {});
    // Those two read from the quotes' gate.
    static std::vector<ShellEntry> shellPanes(RatesOperations& rates);
};
