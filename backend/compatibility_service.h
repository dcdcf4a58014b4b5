#pragma once

#include "standin_server.h"

class StandinStore;

// The stand-in of the vendor's parts-compatibility service: `status` sums up the catalogue
// (backend/compatibility_catalogue.json), `search` gives the records of one leaf whose device
// or a compatible model holds the query. A request needs a live sync session; the first
// install id that uses a session owns it, and another install id is refused.
StandinServer::Service compatibilityService(StandinStore& store);
