#pragma once

#include "modularity/app_context.h"

// The settings page: its operations (QML's SettingsOps) and the logo's, the shell's settings
// and roadmap panes and the page of its own that the `openSettings` action pushes; the desktop updater
// (DesktopUpdateOps), privacy consent, the first-launch hint, feedback and support (SupportOps)
// with their sections, pages and shell actions.
class SettingsModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // The settings, roadmap and feedback panes of the Administration group: the roadmap with
    // its page, the settings with the shell's own (the module gives settings and feedback theirs).
    static std::vector<ShellEntry> shellPanes();
};
