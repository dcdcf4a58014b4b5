#pragma once

#include "core/listeners.h"

// What the directories announce once a write has committed. The features that show them
// elsewhere join from their modules (the online store publishes its profile again); the
// directories know none of them.
struct CategoryEvents
{
    // A spare-part category was added or removed (a rename keeps what the others show).
    Listeners<> sparePartCategoriesChanged;
};

struct TechnicianEvents
{
    // A technician's name or phone was changed on the records that carry them.
    Listeners<> technicianEdited;
};
