#pragma once

// The business number counters: plain fields (they notify nobody) backed by settings rows.
// Rows are X(type, name, initial value, settings key, codec); the number generators of their
// subsystems advance them through saveSetting.
#define KORVANTA_COUNTER_SETTINGS(X)                                                                             \
    X(qint64, ticketSequence, 0, "ticketSequence", LoadOnlyIntegerCodec)                                         \
    X(qint64, collectionReceiptSequence, 0, "collectionReceiptSequence", IntegerCodec)                           \
    X(qint64, retailSaleReceiptSequence, 0, "retailSaleReceiptSequence", IntegerCodec)                           \
    X(qint64, inventorySaleReceiptSequence, 0, "inventorySaleReceiptSequence", IntegerCodec)
