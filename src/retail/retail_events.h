#pragma once

#include "core/listeners.h"

// What retail announces once a write has committed. Later features join from their modules
// (the online store publishes its catalogue again); retail knows none of them. A listener that
// throws is logged as a notice: the write stands.
struct RetailEvents
{
    // What the catalogue shows of the products changed: a product was saved or deleted, or a
    // sale or a return moved its stock.
    Listeners<> catalogueChanged;
};
