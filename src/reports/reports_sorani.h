#pragma once

#include "core/sorani_translations.h"

#include <span>

// This feature's entries of the Sorani dictionary (its own texts, used by no other
// feature), registered by its module when the application is composed.
std::span<const SoraniEntry> reportsSoraniEntries();
