#pragma once

#include "modularity/app_context.h"

#include <memory>
#include <vector>

// The whole application over one controller: every feature's module. The application, the screenshot tool and the page tests build it alike;
// only the platform parts they hand it differ (AppPlatform).
//
// A feature appears by adding its folder's module to the list in app_composition.cpp (one
// line) and declaring it with korvanta_add_app_module in its folder's CMakeLists.txt.
class AppComposition
{
public:
    // Builds the modules and runs what each needs before the controller's first read of the
    // store (its settings codecs).
    explicit AppComposition(WorkshopController& workshop);
    // The same over the given modules (the composition test's, in an order of its own).
    AppComposition(WorkshopController& workshop, std::vector<std::unique_ptr<AppModule>> modules);
    ~AppComposition();

    // Every feature's module, in the application's order.
    static std::vector<std::unique_ptr<AppModule>> appModules();

    // Installs every module in two phases: each provides its operations and QML singletons,
    // then each connects to what the others provided and adds its shell entries, settings
    // sections and seams.
    void install(AppPlatform platform);

    AppContext& context() { return m_context; }
    const AppContext& context() const { return m_context; }

private:
    AppContext m_context;
    std::vector<std::unique_ptr<AppModule>> m_modules;
};
