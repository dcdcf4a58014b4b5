#pragma once

#include "data/receivables_records.h"

#include <QtCore/QString>

class WorkshopController;

// The collection receipt a customer is given for one sum paid over several tickets, as a
// report text: the workshop, the receipt's figures, one block per ticket, the closing lines.
QString buildCustomerCollectionReceiptMessage(const WorkshopController& workshop,
                                              const CustomerCollectionReceiptModel& receipt);
QString collectionMethodLabel(const WorkshopController& workshop, CustomerCollectionDistributionMethod method);
