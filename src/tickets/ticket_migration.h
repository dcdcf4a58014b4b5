#pragma once

#include <QtCore/QString>

class WorkshopController;

// Brings a store written by an older installation in line, once: every ticket gets a valid,
// unique 8-digit id and a normalised phone, the customers of the tickets are written from the
// tickets (the newest ticket's name wins), every other customer stays with its phone
// normalised, and the ticket counter moves past every id in use. All of it, the counter and
// the marker are one transaction: a failure throws and leaves the store as it was, so the
// next start tries again.
namespace TicketMigration {

inline const QString kMarkerKey = QStringLiteral("dataMigration_ticket8_localPhone_v1");

// Run before the lists are loaded; throws the store's error.
void migrateExistingDataIfNeeded(WorkshopController& workshop);

} // namespace TicketMigration
