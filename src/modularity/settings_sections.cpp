/*
 * Keeps the settings sections in one table in the order they were added, and sorts by place only
 * when they are read.
 */
#include "modularity/settings_sections.h"

#include <algorithm>

namespace {

// A local static is built on first call, so it is ready however early a section is added.
std::vector<SettingsSection>& table()
{
    static std::vector<SettingsSection> sections;
    return sections;
}

} // namespace

namespace SettingsSections {

void add(SettingsSection section)
{
    auto& list = table();
    const auto it = std::find_if(list.begin(), list.end(), [&section](const SettingsSection& s) { return s.key == section.key; });
    // Replacing in place keeps the section's turn among those of equal order.
    if (it != list.end())
        *it = std::move(section);
    else
        list.push_back(std::move(section));
}

void remove(const QString& key)
{
    auto& list = table();
    list.erase(std::remove_if(list.begin(), list.end(), [&key](const SettingsSection& s) { return s.key == key; }), list.end());
}

std::vector<SettingsSection> all()
{
    std::vector<SettingsSection> sections = table();
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SettingsSection& a, const SettingsSection& b) { return a.order < b.order; });
    return sections;
}

} // namespace SettingsSections
