#pragma once

#include "data/record_rows.h"
#include "data/ticket_records.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <functional>
#include <span>
#include <vector>

struct FeatureSettingCodec;
class FeatureSettingCodecs;

// One technician as the workshop knows it. There is no technician table: a technician is
// the trimmed name compared without regard to letter case, in the directory and on tickets.
struct TechnicianProfile
{
    QString name;
    QString phone;
    // Tickets naming this technician; always 0 in the saved directory.
    int usageCount = 0;

    bool operator==(const TechnicianProfile&) const = default;
};

// The national key of a typed phone number for the workshop's dial code.
using PhoneNormalizer = std::function<QString(const QString&)>;

// The key two spellings of one technician share.
QString technicianKey(const QString& name);

// The controller keeps the directory as a list of maps {name, phone, usageCount}.
QVariantMap technicianProfileToVariant(const TechnicianProfile& profile);
TechnicianProfile technicianProfileFromVariant(const QVariant& value);
QVariantList technicianProfilesToVariant(const std::vector<TechnicianProfile>& profiles);
std::vector<TechnicianProfile> technicianProfilesFromVariant(const QVariantList& values);

// The stored text of the directory: a compact JSON array of {name, phone}, one entry per
// key (the later one wins), sorted by lower-cased name.
QString encodeTechnicianDirectory(const std::vector<TechnicianProfile>& profiles, const PhoneNormalizer& normalize);
// Never fails: text that is blank, not JSON or not an array reads as the empty directory,
// and so does any walk that goes wrong half way (never a partial list).
std::vector<TechnicianProfile> decodeTechnicianDirectory(const QString& text, const PhoneNormalizer& normalize);

// The saved directory merged with every technician named on a ticket, most used first.
// The name is written as on the last ticket that names it; the phone is the directory's,
// else the first ticket phone in list order.
std::vector<TechnicianProfile> knownTechnicianProfiles(const std::vector<TechnicianProfile>& directory,
                                                       RecordSpan<DeviceModel> devices,
                                                       const PhoneNormalizer& normalize);

// The directory's own edits, on the caller's copy (nothing is saved here). The upsert finds
// the first entry of the same key: none appends the technician; one takes the new spelling and
// the phone (an empty phone keeps the saved one). False when the name is blank or the entry
// already reads exactly so. The copy is left sorted by lower-cased name.
bool upsertTechnicianDirectoryEntry(std::vector<TechnicianProfile>& directory, const QString& name,
                                    const QString& phone, const PhoneNormalizer& normalize);
// Removes every entry of the name's key; false when none was there (the copy is untouched).
bool removeTechnicianDirectoryEntry(std::vector<TechnicianProfile>& directory, const QString& name);

// The directory's settings codec, and the same installed into the settings load and save.
FeatureSettingCodec technicianDirectoryCodec(PhoneNormalizer normalize);
void installTechnicianDirectoryCodec(FeatureSettingCodecs& codecs, PhoneNormalizer normalize);
