#pragma once

#include "core/listeners.h"

// What the workshop logo announces once its setting is written: the features that show the
// logo elsewhere join from their modules (the online store publishes its profile again).
struct WorkshopLogoEvents
{
    // The logo was replaced or removed.
    Listeners<> logoChanged;
};
