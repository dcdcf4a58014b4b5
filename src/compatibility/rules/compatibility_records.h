#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// The values one reply of the compatibility service is read into. The readers never fail:
// every field is tried under several keys, text, numbers and booleans are all accepted, and a
// missing or ill-typed value gives the field's default. Nothing is changed after reading.

struct CompatibilityMatch
{
    QString brand;
    QString model;
    QString status;

    // Brand and model, the non-empty ones joined by one blank.
    QString title() const;
    static CompatibilityMatch fromJson(const nlohmann::ordered_json& object);
};

struct CompatibilityRecord
{
    QString device;
    QString partType;
    QString categoryKey;
    QString categoryLabel;
    QString subCategoryKey;
    QString subCategoryLabel;
    QString selectedBrand;
    QStringList compatibleWith;
    std::vector<CompatibilityMatch> matches;
    QStringList extraInfo;

    // The number of matches when there are any, else of the compatible entries.
    int matchCount() const;
    QString displayCategory() const;
    QString displaySubCategory() const;
    // The key that names the record's card: category, subcategory, brand and device as read.
    QString recordKey() const;
    static CompatibilityRecord fromJson(const nlohmann::ordered_json& object);
};

struct CompatibilitySubCategory
{
    QString key;
    QString label;
    qint64 count = 0;
    qint64 matchCount = 0;
    static CompatibilitySubCategory fromJson(const nlohmann::ordered_json& object);
};

struct CompatibilityCategory
{
    QString key;
    QString label;
    qint64 count = 0;
    qint64 matchCount = 0;
    std::vector<CompatibilitySubCategory> subCategories;
    static CompatibilityCategory fromJson(const nlohmann::ordered_json& object);
};

struct CompatibilitySearchResult
{
    std::vector<CompatibilityRecord> records;
    std::vector<CompatibilityCategory> categories;
    qint64 totalRecords = 0;
    qint64 totalMatches = 0;
    qint64 updatedAtMs = 0;
    QString error;

    bool failed() const { return !error.isEmpty(); }
    static CompatibilitySearchResult fromJson(const nlohmann::ordered_json& reply);
    static CompatibilitySearchResult empty(const QString& error);
};

// The tolerant readers, one decoded JSON value each.
QString compatString(const nlohmann::ordered_json& value);
qint64 compatInt(const nlohmann::ordered_json& value);
QStringList compatStringList(const nlohmann::ordered_json& value);
std::vector<CompatibilityMatch> compatMatches(const nlohmann::ordered_json& value);

// The lines that show a record's compatible devices: each match's title (with " • " and its
// status when the title does not already hold it), else the compatible entries; blank lines
// dropped, each distinct line once at its first place.
QStringList compatibilityVisibleMatches(const CompatibilityRecord& record);
