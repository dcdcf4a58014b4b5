#pragma once

#include <QtCore/QString>

struct CompatibilityRecord;

// How each category and subcategory key of the compatibility data is named and drawn. The
// overview decides which keys exist; these tables only say how a known key looks. Key
// comparisons are exact.

struct CompatibilityLabel
{
    QString ar;
    QString en;
    bool known = false;  // false: the key is not in the table (the caller's own label applies)
};

// The asset file names under assets/icons/compatibility/.
inline constexpr const char* kCompatibilityFallbackAsset = "badge-question-mark.svg";
// The accent of the page's own elements and of unknown categories.
inline constexpr unsigned kCompatibilityBlue = 0xFF0284C7;

// The five main categories, in the order the browser shows them.
inline constexpr const char* kCompatibilityMainCategoryKeys[] = {"screens", "battery", "ic", "connectors_flex",
                                                                 "touch_glass"};

CompatibilityLabel compatibilityCategoryLabel(const QString& key);
QString compatibilityCategoryAsset(const QString& key);
unsigned compatibilityCategoryAccent(const QString& key);
// ic, connectors_flex and touch_glass are divided further; every other key is a leaf itself.
bool compatibilityCategoryNeedsSubCategory(const QString& key);

CompatibilityLabel compatibilitySubCategoryLabel(const QString& key);
QString compatibilitySubCategoryAsset(const QString& key);
// Some subcategories take the accent of the category they are chosen under.
unsigned compatibilitySubCategoryAccent(const QString& key, const QString& categoryKey);
