/*
 * Turns the technician directory into stored JSON text and back, edits it, and merges it with the
 * technicians named on tickets. Nothing is kept between calls: a technician is identified by the
 * trimmed, lower-cased name, and the functions work on the vectors they are given. Encoding and
 * decoding both pass through one normal form, which drops blank names, joins duplicates,
 * normalizes phones and sorts. The codec at the end chains these steps with the variant
 * conversions, so that the settings code can load and save the directory as a list of maps.
 */
#include "technicians/technician_directory.h"

#include "core/feature_setting_codecs.h"
#include "core/setting_tags.h"
#include "data/json_limits.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <algorithm>
#include <exception>

namespace {

// Compares by character codes after lower-casing, not by a language's own alphabet order. Names
// that differ just in letter case tie, and the stable sorts below keep them in their earlier
// order.
bool byLowerName(const TechnicianProfile& a, const TechnicianProfile& b)
{
    return a.name.toLower() < b.name.toLower();
}

// An insertion-ordered map keyed by the technician key: a later put replaces the value but
// keeps the first place.
class ProfileMap
{
public:
    TechnicianProfile* find(const QString& key)
    {
        const auto it = std::find(m_keys.begin(), m_keys.end(), key);
        // The two vectors run in parallel, so a key's position is also its value's position. The
        // pointer is good until a put appends a new key, which may move the values.
        return it == m_keys.end() ? nullptr : &m_values[std::size_t(it - m_keys.begin())];
    }
    void put(const QString& key, TechnicianProfile profile)
    {
        // Replacing the whole value also brings in the new spelling of the name, while the key and
        // its place stay.
        if (TechnicianProfile* present = find(key)) {
            *present = std::move(profile);
            return;
        }
        m_keys.push_back(key);
        m_values.push_back(std::move(profile));
    }
    // Moves the values out but leaves the keys, so the map must not be used afterwards.
    std::vector<TechnicianProfile> take() { return std::move(m_values); }

private:
    std::vector<QString> m_keys;
    std::vector<TechnicianProfile> m_values;
};

// The text form of a JSON member: absent and null are empty, other values as JSON writes them.
QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // A JSON document holds an array or an object at its top, so the number is wrapped in an
        // array and the brackets are cut off again: 7701 becomes [7701], then 7701.
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

std::vector<TechnicianProfile> directoryInNormalForm(const std::vector<TechnicianProfile>& profiles,
                                                     const PhoneNormalizer& normalize)
{
    // For example, " Ali ", "Sara" and "ALI" give two entries, ALI with the last phone and Sara.
    ProfileMap map;
    for (const TechnicianProfile& entry : profiles) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty())
            continue;
        // The count is reset to 0 because usage is worked out from tickets. The normalizer must
        // hold a function, since calling an empty one throws.
        map.put(technicianKey(name), TechnicianProfile{name, normalize(entry.phone), 0});
    }
    std::vector<TechnicianProfile> out = map.take();
    std::stable_sort(out.begin(), out.end(), byLowerName);
    return out;
}

} // namespace

QString technicianKey(const QString& name)
{
    // QString lower-cases without regard to the system locale, so a key is the same on every
    // machine. A blank name gives an empty key.
    return name.trimmed().toLower();
}

QVariantMap technicianProfileToVariant(const TechnicianProfile& profile)
{
    return QVariantMap{{QStringLiteral("name"), profile.name},
                       {QStringLiteral("phone"), profile.phone},
                       {QStringLiteral("usageCount"), profile.usageCount}};
}

TechnicianProfile technicianProfileFromVariant(const QVariant& value)
{
    // A value that is not a map reads as an empty one, which gives a blank name, a blank phone and
    // a count of 0. Encoding later drops such an entry.
    const QVariantMap map = value.toMap();
    return TechnicianProfile{map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("phone")).toString(),
                             map.value(QStringLiteral("usageCount")).toInt()};
}

QVariantList technicianProfilesToVariant(const std::vector<TechnicianProfile>& profiles)
{
    QVariantList out;
    out.reserve(qsizetype(profiles.size()));
    for (const TechnicianProfile& profile : profiles)
        out.append(technicianProfileToVariant(profile));
    return out;
}

std::vector<TechnicianProfile> technicianProfilesFromVariant(const QVariantList& values)
{
    std::vector<TechnicianProfile> out;
    out.reserve(std::size_t(values.size()));
    for (const QVariant& value : values)
        out.push_back(technicianProfileFromVariant(value));
    return out;
}

QString encodeTechnicianDirectory(const std::vector<TechnicianProfile>& profiles, const PhoneNormalizer& normalize)
{
    QJsonArray array;
    // The usage count is not written. An empty directory is stored as [], which decodes to an
    // empty list again.
    for (const TechnicianProfile& entry : directoryInNormalForm(profiles, normalize))
        array.append(QJsonObject{{QStringLiteral("name"), entry.name}, {QStringLiteral("phone"), entry.phone}});
    // Qt writes members in key order, which is the stored order (name, then phone).
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<TechnicianProfile> decodeTechnicianDirectory(const QString& text, const PhoneNormalizer& normalize)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    try {
        // The limits the import keeps, before Qt's parser (whose own depth limit is another).
        const QByteArray utf8 = trimmed.toUtf8();
        // The view points into the byte array above, which has to live through this call. A
        // non-empty answer means the text was refused.
        if (!jsonTextInValueProblem(std::string_view(utf8.constData(), size_t(utf8.size()))).empty())
            return {};
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return {};
        std::vector<TechnicianProfile> read;
        for (const QJsonValue& element : document.array()) {
            // An element that is not an object is skipped by itself, while a syntax error above
            // discards the whole text.
            if (!element.isObject())
                continue;
            const QJsonObject object = element.toObject();
            // Going through textForm lets a phone stored as a bare number still be read, and turns
            // a missing name into an empty one that the normal form drops.
            read.push_back(TechnicianProfile{textForm(object.value(QStringLiteral("name"))),
                                             textForm(object.value(QStringLiteral("phone"))), 0});
        }
        // Text with duplicates or out of order is put right here as well. Phones pass the
        // normalizer on both saving and loading, so it should leave its own result unchanged, or a
        // number would shift with each round.
        return directoryInNormalForm(read, normalize);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<TechnicianProfile> knownTechnicianProfiles(const std::vector<TechnicianProfile>& directory,
                                                       RecordSpan<DeviceModel> devices,
                                                       const PhoneNormalizer& normalize)
{
    // The directory goes in before the tickets, so its phones take precedence and a technician no
    // ticket names stays listed with a count of 0.
    ProfileMap map;
    for (const TechnicianProfile& entry : directory) {
        const QString name = entry.name.trimmed();
        if (!name.isEmpty())
            map.put(technicianKey(name), TechnicianProfile{name, normalize(entry.phone), 0});
    }
    for (const DeviceModel& device : devices) {
        const QString name = device.technicianName.trimmed();
        if (name.isEmpty())
            continue;
        // A ticket's phone is just trimmed, while a directory phone goes through the normalizer.
        const QString phone = device.technicianPhone.trimmed();
        const QString key = technicianKey(name);
        // The new profile is fully built from the old one before put overwrites it. With a
        // directory entry Ali without a phone, a ticket for "ali" without one and a ticket for
        // "ALI" with 0770, the result is ALI, 0770, count 2.
        if (const TechnicianProfile* present = map.find(key))
            map.put(key, TechnicianProfile{name, present->phone.isEmpty() ? phone : present->phone, present->usageCount + 1});
        else
            map.put(key, TechnicianProfile{name, phone, 1});
    }
    std::vector<TechnicianProfile> out = map.take();
    // Higher counts come first and equal counts go by name, so entries found just in the directory
    // end up last.
    std::stable_sort(out.begin(), out.end(), [](const TechnicianProfile& a, const TechnicianProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return byLowerName(a, b);
    });
    return out;
}

bool upsertTechnicianDirectoryEntry(std::vector<TechnicianProfile>& directory, const QString& name,
                                    const QString& phone, const PhoneNormalizer& normalize)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString normalized = normalize(phone);
    const QString key = technicianKey(trimmed);
    // Stored names are turned into keys here too, so an entry with other letter case or outer
    // spaces still matches.
    const auto it = std::find_if(directory.begin(), directory.end(),
                                 [&key](const TechnicianProfile& entry) { return technicianKey(entry.name) == key; });
    if (it == directory.end()) {
        directory.push_back(TechnicianProfile{trimmed, normalized, 0});
    } else {
        const QString kept = normalized.isEmpty() ? it->phone : normalized;
        // The spelling is compared exactly, so changing "ali" to "Ali" counts as an edit. An
        // unchanged entry returns before the sort and leaves the vector as it was passed in.
        if (it->name == trimmed && it->phone == kept)
            return false;
        *it = TechnicianProfile{trimmed, kept, 0};
    }
    // Sorting moves the entries, so the iterator found above no longer points to the same
    // technician.
    std::stable_sort(directory.begin(), directory.end(), byLowerName);
    return true;
}

bool removeTechnicianDirectoryEntry(std::vector<TechnicianProfile>& directory, const QString& name)
{
    const QString key = technicianKey(name);
    // Without this check an empty key would match, and remove, entries whose names are blank.
    if (key.isEmpty())
        return false;
    // The entries that stay keep their order, so a sorted directory needs no new sort.
    const auto removed = std::remove_if(directory.begin(), directory.end(),
                                        [&key](const TechnicianProfile& entry) { return technicianKey(entry.name) == key; });
    if (removed == directory.end())
        return false;
    directory.erase(removed, directory.end());
    return true;
}

FeatureSettingCodec technicianDirectoryCodec(PhoneNormalizer normalize)
{
    // Both functions hold their own copy of the normalizer, because the codec is used after this
    // call has returned.
    return FeatureSettingCodec::of<QVariantList>(
        [normalize](const QString& text) { return technicianProfilesToVariant(decodeTechnicianDirectory(text, normalize)); },
        [normalize](const QVariantList& list) {
            return encodeTechnicianDirectory(technicianProfilesFromVariant(list), normalize);
        });
}

void installTechnicianDirectoryCodec(FeatureSettingCodecs& codecs, PhoneNormalizer normalize)
{
    // The codec is filed under the setting's own key, so loading and saving find it by the same
    // name.
    codecs.install(QByteArray(Setting::technicianDirectory.key), technicianDirectoryCodec(std::move(normalize)));
}
