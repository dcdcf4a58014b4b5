#pragma once

#include <QtCore/QString>

// Damages a closed store file on disk so that SQLite's quick_check fails while every table
// still reads: the root page of `index` (one no reader uses) gets a broken page header.
// Returns false when the index or the file could not be found.
bool damageStoreIndex(const QString& file, const char* index);
