#pragma once

#include "modularity/app_context.h"

// The technicians and categories management and the barcode scanner section: their
// operations and singletons, the pages the ticket form, the technicians pane, the spare parts'
// "more" menu and the point of sale open, and the scanner's settings section.
class SettingsDirectoriesModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
