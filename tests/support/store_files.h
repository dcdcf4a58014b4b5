#pragma once

#include <QtCore/QString>

// Damages a closed store file on disk so that SQLite's integrity check fails while every table
// still reads: the root page of `index` (one no reader uses) gets a broken page header.
// Returns false when the index or the file could not be found.
bool damageStoreIndex(const QString& file, const char* index);
// Empties the index `index` of a closed store file while its table keeps every row, as a torn
// write can leave it: each page still reads, so only a check that compares the index with its
// table finds it. Returns false when the index could not be found or emptied.
bool dropStoreIndexEntries(const QString& file, const char* index);

class AppDatabase;

// The store's whole content as its own backup export writes it, without the export time:
// the same text before and after a refused write shows that nothing was stored.
QString storeContent(AppDatabase& store);
// The store written by its own backup export and that text imported back, as a restore does:
// empty when the backup restores, else why the import refused it.
QString backupRoundTrip(AppDatabase& store);
