#pragma once

#include "core/listeners.h"

#include <functional>

// The controller's own moments, which the features above it join from their modules
// (`<feature>_module.cpp`): its start-up, its settings load and table reloads, the
// application's foreground changes, the workshop's public profile and its shut-down. The
// controller names no feature here; a feature's own events live in its folder
// (tickets/ticket_events.h ...). Everything runs on the event loop's thread.
struct WorkshopHooks
{
    // --- start-up -------------------------------------------------------------------------
    // Before the tables are first loaded, while the splash is up (the one-time ticket
    // migration). A step changes all or nothing: its failure is shown as "App initialization
    // failed" with its error, the lists load as they are, and the next start runs it again.
    Listeners<> beforeFirstLoad;
    // After every settings load: the backend configuration, then the background fetches
    // (their results arrive later).
    Listeners<> settingsLoaded;
    // Deferred start-up after the first load, awaited one after the other (the silent session
    // restore, the tracking push of every ticket); a failure is logged and the next runs.
    AsyncSteps deferredStartup;
    // Then, once: the update check, the sync loop and the features' hourly checks start.
    Listeners<> startupFinished;

    // --- the application's foreground -----------------------------------------------------
    Listeners<> resumed;
    // Paused, hidden or detached.
    Listeners<> backgrounded;

    // --- data and profile -------------------------------------------------------------------
    // After every table reload (loadData): the stock-code completion, the workflow debounce.
    Listeners<> dataLoaded;
    // What the public tracking page shows of the workshop changed (its identity, colour,
    // country); then, for an identity change, what the online store shows of it.
    Listeners<> trackingProfileChanged;
    Listeners<> storeProfileChanged;

    // --- shut-down ------------------------------------------------------------------------
    // At shut-down: the features stop their timers (the automatic sync, the workflow
    // debounce, the hourly checks); sockets, clients, players close.
    Listeners<> closing;
};
