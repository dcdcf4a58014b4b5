#pragma once

#include "modularity/app_context.h"

class WhatsappLink;

// WhatsApp messaging: the templates' stored form in the settings load and save; the one
// WhatsappService the tickets, receivables and promotions take, and the client behind it; the
// follow-ups after delivery, the tickets' status notice and chat, the reminder texts of the
// receivables and the chat link.
class WhatsappModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // The WhatsApp pane of the Communication group, with its link badge ("On" while
    // `isConnected` holds, read again after `follow`) but without its page.
    static std::vector<ShellEntry> shellPanes(std::function<bool()> isConnected = {}, ShellFollow follow = {});
    // Those two read from the link.
    static std::vector<ShellEntry> shellPanes(const WhatsappLink& link);
};
