#pragma once

#include "standin_server.h"

#include <QtCore/QUrlQuery>

class StandinStore;

// The stand-in's public tracking page: `upsert` keeps the record of one ticket under its
// install id and ticket id, `delete` removes it, and GET /track/?ticket=... shows the newest
// record of that ticket as a plain page (escaped), or "not found".
void installTracking(StandinServer::Service& tracking, StandinStore& store);
StandinServer::Reply trackingPage(const StandinStore& store, const QUrlQuery& query);
