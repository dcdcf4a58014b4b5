/*
 * Turns a decoded JSON reply into plain records, categories and totals.
 * CompatibilitySearchResult::fromJson() is the entry point; it hands each array entry to the
 * fromJson() of its type, and these fetch their fields through firstPresent() and the tolerant
 * readers. Entries without usable content are dropped on the way, so later code need not check for
 * them. The texts a card shows, such as its title lines and its key, are derived from the finished
 * records.
 */
#include "compatibility/rules/compatibility_records.h"

#include <nlohmann/json.hpp>

#include <QtCore/QSet>

#include <cmath>
#include <initializer_list>
#include <limits>

using nlohmann::ordered_json;

namespace {

const ordered_json& nullJson()
{
    // One static null value, so that the lookups can return a reference even when nothing was
    // found.
    static const ordered_json value;
    return value;
}

// The value of the first key that is present and not null; null when none is.
const ordered_json& firstPresent(const ordered_json& object, std::initializer_list<const char*> keys)
{
    if (!object.is_object())
        return nullJson();
    for (const char* key : keys) {
        const auto found = object.find(key);
        // Only a missing or null value moves on to the next key. An empty string counts as present
        // and ends the search. The returned reference points into the object, which must outlive
        // it.
        if (found != object.end() && !found->is_null())
            return *found;
    }
    return nullJson();
}

QString text(const ordered_json& object, std::initializer_list<const char*> keys)
{
    return compatString(firstPresent(object, keys));
}

qint64 integer(const ordered_json& object, std::initializer_list<const char*> keys)
{
    return compatInt(firstPresent(object, keys));
}

// Text, a number or a boolean in its usual written form, trimmed; anything else is empty.
QString scalarText(const ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump()).trimmed();
    return QString();
}

QStringList distinct(const QStringList& lines)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& line : lines) {
        // Compares whole lines with case, so "Galaxy A12" and "galaxy a12" both stay.
        if (line.isEmpty() || seen.contains(line))
            continue;
        seen.insert(line);
        kept.append(line);
    }
    return kept;
}

} // namespace

QString compatString(const ordered_json& value)
{
    return scalarText(value);
}

qint64 compatInt(const ordered_json& value)
{
    if (value.is_number_integer()) {
        // An unsigned value above the qint64 maximum would turn negative in the conversion, so it
        // reads as 0.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return 0;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        // 2^63 is exact in a double: from it on there is no integer of ours.
        if (!(whole > -9223372036854775808.0 && whole < 9223372036854775808.0))
            return 0;
        return qint64(whole);
    }
    if (!value.is_string())
        return 0;
    const QString digits = compatString(value);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        // Allows ASCII digits with one leading sign, so "+15" gives 15 while "12.5" and "1,000"
        // give 0.
        if (!((c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-'))))
            return 0;
    }
    bool valid = false;
    const qint64 number = digits.toLongLong(&valid, 10);
    // Conversion still fails for an empty text, a lone sign or a number too large for qint64, and
    // each of these gives 0.
    return valid ? number : 0;
}

QStringList compatStringList(const ordered_json& value)
{
    QStringList lines;
    if (value.is_array()) {
        for (const ordered_json& entry : value) {
            if (entry.is_object())
                lines.append(scalarText(firstPresent(entry, {"model", "name", "device", "title"})));
            else
                lines.append(scalarText(entry));
        }
    } else {
        // A single value outside an array becomes a list of one. Null or an object gives an empty
        // text, which distinct() removes, so the list is then empty.
        lines.append(compatString(value));
    }
    return distinct(lines);
}

std::vector<CompatibilityMatch> compatMatches(const ordered_json& value)
{
    std::vector<CompatibilityMatch> matches;
    if (!value.is_array())
        return matches;
    for (const ordered_json& entry : value) {
        if (entry.is_object()) {
            CompatibilityMatch match = CompatibilityMatch::fromJson(entry);
            // An entry with a status but neither brand nor model has nothing to show and is left
            // out.
            if (!match.title().isEmpty())
                matches.push_back(std::move(match));
            continue;
        }
        const QString model = scalarText(entry);
        // A bare text or number is taken as the model, with brand and status left empty.
        if (!model.isEmpty())
            matches.push_back(CompatibilityMatch{QString(), model, QString()});
    }
    return matches;
}

QString CompatibilityMatch::title() const
{
    QStringList parts;
    for (const QString& part : {brand.trimmed(), model.trimmed()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u' ');
}

CompatibilityMatch CompatibilityMatch::fromJson(const ordered_json& object)
{
    CompatibilityMatch match;
    match.brand = text(object, {"brand", "brand_name"});
    match.model = text(object, {"model", "modell", "model_name", "modell_name", "name"});
    match.status = text(object, {"status", "state", "note"});
    return match;
}

int CompatibilityRecord::matchCount() const
{
    // Counts the entries as read, including repeats that compatibilityVisibleMatches() folds into
    // one line.
    return int(matches.empty() ? compatibleWith.size() : qsizetype(matches.size()));
}

QString CompatibilityRecord::displayCategory() const
{
    const QString label = categoryLabel.trimmed();
    return label.isEmpty() ? partType.trimmed() : label;
}

QString CompatibilityRecord::displaySubCategory() const
{
    return subCategoryLabel.trimmed();
}

QString CompatibilityRecord::recordKey() const
{
    // The first canned record gives "screens|general_screens|Samsung|Galaxy A12". Empty parts keep
    // their bars, so the positions never shift. Two records that agree in all four parts share a
    // key.
    return categoryKey + u'|' + subCategoryKey + u'|' + selectedBrand + u'|' + device;
}

CompatibilityRecord CompatibilityRecord::fromJson(const ordered_json& object)
{
    CompatibilityRecord record;
    record.device = text(object, {"device", "source_device", "model", "name"});
    record.partType = text(object, {"part_type", "partType", "category"});
    record.categoryKey = text(object, {"category_key", "categoryKey"});
    record.categoryLabel = text(object, {"category_label", "categoryLabel"});
    record.subCategoryKey = text(object, {"sub_category_key", "subCategoryKey"});
    record.subCategoryLabel = text(object, {"sub_category_label", "subCategoryLabel"});
    record.selectedBrand = text(object, {"selected_brand", "selectedBrand", "brand", "source_brand"});
    record.compatibleWith = compatStringList(firstPresent(object, {"compatible_with", "compatibleWith"}));
    record.matches = compatMatches(firstPresent(object, {"matches"}));
    record.extraInfo = compatStringList(firstPresent(object, {"extra_info", "extraInfo"}));
    // Fills the plain list from the matches but never the other way round, so an empty matches
    // with a filled compatibleWith is a normal state. matchCount() and
    // compatibilityVisibleMatches() both handle it.
    if (record.compatibleWith.isEmpty() && !record.matches.empty()) {
        QStringList titles;
        for (const CompatibilityMatch& match : record.matches)
            titles.append(match.title());
        record.compatibleWith = distinct(titles);
    }
    return record;
}

CompatibilitySubCategory CompatibilitySubCategory::fromJson(const ordered_json& object)
{
    CompatibilitySubCategory sub;
    sub.key = text(object, {"key", "id"});
    sub.label = text(object, {"label", "name"});
    sub.count = integer(object, {"count"});
    sub.matchCount = integer(object, {"match_count", "matchCount"});
    return sub;
}

CompatibilityCategory CompatibilityCategory::fromJson(const ordered_json& object)
{
    CompatibilityCategory category;
    category.key = text(object, {"key", "id"});
    category.label = text(object, {"label", "name"});
    category.count = integer(object, {"count"});
    category.matchCount = integer(object, {"match_count", "matchCount"});
    const ordered_json& subs = firstPresent(object, {"sub_categories", "subCategories"});
    if (subs.is_array()) {
        for (const ordered_json& entry : subs) {
            if (!entry.is_object())
                continue;
            CompatibilitySubCategory sub = CompatibilitySubCategory::fromJson(entry);
            // A key or a label alone is enough to keep the entry; only one with neither is
            // dropped.
            if (sub.key.trimmed().isEmpty() && sub.label.trimmed().isEmpty())
                continue;
            category.subCategories.push_back(std::move(sub));
        }
    }
    return category;
}

CompatibilitySearchResult CompatibilitySearchResult::fromJson(const ordered_json& reply)
{
    CompatibilitySearchResult result;
    const ordered_json& summaryMember = firstPresent(reply, {"summary"});
    const ordered_json& summary = summaryMember.is_object() ? summaryMember : nullJson();

    const ordered_json& items = firstPresent(reply, {"items", "data"});
    if (items.is_array()) {
        for (const ordered_json& entry : items) {
            if (!entry.is_object())
                continue;
            CompatibilityRecord record = CompatibilityRecord::fromJson(entry);
            // A record without a device stays as long as it names something compatible, and a
            // device without any matches stays as well.
            if (record.device.trimmed().isEmpty() && record.compatibleWith.isEmpty() && record.matches.empty())
                continue;
            result.records.push_back(std::move(record));
        }
    }

    const ordered_json& nested = firstPresent(summary, {"categories"});
    // The categories inside the summary win. The top-level ones are read only when the nested
    // member is missing or null; an empty nested array still counts and gives no categories.
    const ordered_json& categories = nested.is_null() ? firstPresent(reply, {"categories"}) : nested;
    if (categories.is_array()) {
        for (const ordered_json& entry : categories) {
            if (!entry.is_object())
                continue;
            CompatibilityCategory category = CompatibilityCategory::fromJson(entry);
            if (category.key.trimmed().isEmpty() && category.label.trimmed().isEmpty())
                continue;
            result.categories.push_back(std::move(category));
        }
    }

    result.totalRecords = integer(summary, {"total_records", "totalRecords"});
    result.totalMatches = integer(summary, {"total_matches", "totalMatches"});
    const ordered_json& updated = firstPresent(summary, {"updated_at_ms", "updatedAtMs"});
    result.updatedAtMs = compatInt(updated.is_null() ? firstPresent(reply, {"updated_at_ms"}) : updated);
    // An error text makes failed() true but does not clear the records read above, so callers must
    // test failed() before using them.
    result.error = text(reply, {"error"});
    return result;
}

CompatibilitySearchResult CompatibilitySearchResult::empty(const QString& error)
{
    CompatibilitySearchResult result;
    // The result counts as failed only if the given text is not empty.
    result.error = error;
    return result;
}

QStringList compatibilityVisibleMatches(const CompatibilityRecord& record)
{
    QStringList lines;
    if (!record.matches.empty()) {
        for (const CompatibilityMatch& match : record.matches) {
            const QString title = match.title().trimmed();
            const QString status = match.status.trimmed();
            // "Samsung Galaxy A12s" with status "tested" becomes "Samsung Galaxy A12s • tested".
            // If the model text already contained "tested", the title would stand alone. The test
            // respects case.
            lines.append(!status.isEmpty() && !title.contains(status) ? title + QStringLiteral(" • ") + status : title);
        }
    } else {
        for (const QString& entry : record.compatibleWith)
            lines.append(entry.trimmed());
    }
    // Works on the finished lines, so the same title with two different statuses stays as two
    // lines.
    return distinct(lines);
}
