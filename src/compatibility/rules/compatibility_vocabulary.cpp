/*
 * Answers how a category or subcategory key is named and drawn, from two constant tables built
 * into the program. Each public function passes its key to `find`, which yields a row or null, and
 * then reads one part of that row or picks a fallback. The tables meet in one place: a subcategory
 * without an accent of its own goes on to the category lookup. Nothing is modified at run time, so
 * the functions can be called in any order.
 */
#include "compatibility/rules/compatibility_vocabulary.h"

#include <array>

namespace {

struct CategoryRow
{
    const char16_t* key;
    const char16_t* ar;
    const char16_t* en;
    const char* asset;
    unsigned accent;
    bool needsSub;
};

constexpr std::array kCategories{
    CategoryRow{u"screens", u"شاشات", u"Screens", "smartphone.svg", 0xFF0284C7, false},
    CategoryRow{u"battery", u"بطاريات", u"Battery", "battery-charging.svg", 0xFF10B981, false},
    CategoryRow{u"ic", u"اي سي", u"IC", "cpu.svg", 0xFFF59E0B, true},
    CategoryRow{u"connectors_flex", u"كونكتر", u"Connector", "cable.svg", 0xFF8B5CF6, true},
    CategoryRow{u"touch_glass", u"توافقات لاصق الشاشة", u"Screen adhesive compatibility", "shield-check.svg", 0xFFF97316,
                true},
};

// 0: the accent of the category the subcategory is chosen under.
struct SubCategoryRow
{
    const char16_t* key;
    const char16_t* ar;
    const char16_t* en;
    const char* asset;
    unsigned accent;
};

constexpr std::array kSubCategories{
    SubCategoryRow{u"privacy", u"خصوصية", u"Privacy", "shield-check.svg", 0xFF8B5CF6},
    SubCategoryRow{u"hd", u"شفاف مع اطار", u"Clear with frame", "shield-check.svg", 0xFF0284C7},
    SubCategoryRow{u"9h", u"شفاف فقط", u"Clear only", "shield-check.svg", 0xFF06B6D4},
    SubCategoryRow{u"power_ic", u"باور اي سي", u"Power IC", "zap.svg", 0xFFF97316},
    SubCategoryRow{u"light_ic", u"لايت اي سي", u"Light IC", "lightbulb.svg", 0xFFF59E0B},
    SubCategoryRow{u"charging_ic", u"اي سي شحن", u"Charging IC", "plug-zap.svg", 0xFFF59E0B},
    SubCategoryRow{u"rf_ic", u"RF IC", u"RF IC", "radio-tower.svg", 0xFF8B5CF6},
    SubCategoryRow{u"sound_ic", u"اي سي صوت", u"Sound IC", "volume-2.svg", 0xFF10B981},
    SubCategoryRow{u"network_ic", u"اي سي شبكة", u"Network IC", "wifi.svg", 0xFF8B5CF6},
    SubCategoryRow{u"lcd_flex", u"فلكس شاشة", u"LCD Flex", "panel-top.svg", 0},
    SubCategoryRow{u"main_lcd", u"كونكتر شاشة رئيسي", u"Main LCD", "panel-top.svg", 0},
    SubCategoryRow{u"flex_battery", u"فلكس بطارية", u"Flex Battery", "battery-full.svg", 0},
    SubCategoryRow{u"main_battery", u"كونكتر بطارية رئيسي", u"Main Battery", "battery-full.svg", 0},
    SubCategoryRow{u"flex_charging", u"فلكس شحن", u"Flex Charging", "plug.svg", 0xFFF97316},
};

// Scans the rows in order and returns the first whose key matches exactly, so "IC" does not find
// "ic". The pointer refers into the constant table and stays valid for the whole run; null means
// the key is unknown, and callers must test for it.
template <typename Rows>
const auto* find(const Rows& rows, const QString& key)
{
    for (const auto& row : rows) {
        if (key == QStringView(row.key))
            return &row;
    }
    // The cast gives both return statements the same pointer type, which the deduced return type
    // requires; a bare nullptr would not compile.
    return static_cast<const typename Rows::value_type*>(nullptr);
}

} // namespace

CompatibilityLabel compatibilityCategoryLabel(const QString& key)
{
    if (const CategoryRow* row = find(kCategories, key))
        return {QString::fromUtf16(row->ar), QString::fromUtf16(row->en), true};
    // An unknown key gives two empty texts and leaves `known` false.
    return {};
}

QString compatibilityCategoryAsset(const QString& key)
{
    const CategoryRow* row = find(kCategories, key);
    return QString::fromLatin1(row ? row->asset : kCompatibilityFallbackAsset);
}

unsigned compatibilityCategoryAccent(const QString& key)
{
    const CategoryRow* row = find(kCategories, key);
    return row ? row->accent : kCompatibilityBlue;
}

bool compatibilityCategoryNeedsSubCategory(const QString& key)
{
    // The null test comes first, so an unknown key counts as a leaf.
    const CategoryRow* row = find(kCategories, key);
    return row && row->needsSub;
}

CompatibilityLabel compatibilitySubCategoryLabel(const QString& key)
{
    if (const SubCategoryRow* row = find(kSubCategories, key))
        return {QString::fromUtf16(row->ar), QString::fromUtf16(row->en), true};
    return {};
}

QString compatibilitySubCategoryAsset(const QString& key)
{
    const SubCategoryRow* row = find(kSubCategories, key);
    return QString::fromLatin1(row ? row->asset : kCompatibilityFallbackAsset);
}

unsigned compatibilitySubCategoryAccent(const QString& key, const QString& categoryKey)
{
    const SubCategoryRow* row = find(kSubCategories, key);
    // Both an unknown subcategory and an accent of 0 take the category's accent: "lcd_flex" under
    // "connectors_flex" gives 0xFF8B5CF6, and under an unknown category it ends at
    // kCompatibilityBlue.
    return row && row->accent != 0 ? row->accent : compatibilityCategoryAccent(categoryKey);
}
