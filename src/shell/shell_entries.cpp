/*
 * Reads the registered shell entries and turns them into the plain value lists the shell displays:
 * panes, grouped actions and the home list. Both action lists use the same visibility test and the
 * same conversion, which read conditions, badges and alerts at the moment of the call. The result
 * is a snapshot, so a caller must ask again to see a change.
 */
#include "shell/shell_entries.h"

#include <algorithm>

namespace {

bool isShown(const ShellEntry& e)
{
    // An entry without a condition is shown; testing for that first keeps a missing condition from
    // being called.
    return !e.shown || e.shown();
}

QuickActionItem itemOf(const ShellEntry& e, const ShellEntryPlace& where, const ShellTranslate& tr)
{
    // The English title alone decides: a place with an empty one takes both languages from the
    // entry.
    const ShellText& title = where.title.en.isEmpty() ? e.title : where.title;
    QuickActionItem item{e.key,
                         tr(title.ar, title.en),
                         tr(where.subtitle.ar, where.subtitle.en),
                         e.icon,
                         e.accent,
                         where.badge ? where.badge(tr) : QString(),
                         e.isPane ? e.key : QString(),
                         e.isPane ? QString() : e.action};
    // While the alert holds, icon and accent are replaced independently, so an entry may change
    // its colour and keep its icon.
    if (e.alerting && e.alerting()) {
        if (!e.alertIcon.isEmpty())
            item.icon = e.alertIcon;
        if (e.alertAccent.isValid())
            item.accent = e.alertAccent;
    }
    return item;
}

} // namespace

std::vector<UtilityPane> utilityPanes()
{
    std::vector<UtilityPane> panes;
    for (const ShellEntry& e : ShellRegistry::instance().entries()) {
        if (e.isPane)
            panes.push_back({e.key, e.title.ar, e.title.en, e.icon, e.page});
    }
    return panes;
}

std::optional<UtilityPane> findUtilityPane(const QString& value)
{
    const ShellEntry* e = ShellRegistry::instance().find(value);
    if (!e || !e->isPane)
        return std::nullopt;
    return UtilityPane{e->key, e->title.ar, e->title.en, e->icon, e->page};
}

std::vector<ActionGroup> desktopActionGroups(const ShellTranslate& tr)
{
    std::vector<ActionGroup> groups;
    for (const ShellGroup& g : ShellRegistry::instance().groups()) {
        ActionGroup group{g.key, tr(g.title.ar, g.title.en), {}};
        for (const ShellEntry& e : ShellRegistry::instance().entries()) {
            if (e.group == g.key && e.inGroup && isShown(e))
                group.items.push_back(itemOf(e, *e.inGroup, tr));
        }
        // A group is added even when no entry in it is shown.
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<QuickActionItem> homeQuickActions(const ShellTranslate& tr)
{
    std::vector<const ShellEntry*> home;
    for (const ShellEntry& e : ShellRegistry::instance().entries()) {
        if (e.atHome && isShown(e))
            home.push_back(&e);
    }
    // Equal orders keep registry order: 2, 1, 2 becomes the 1, then both 2s as registered.
    std::stable_sort(home.begin(), home.end(),
                     [](const ShellEntry* a, const ShellEntry* b) { return a->atHome->order < b->atHome->order; });
    std::vector<QuickActionItem> items;
    for (const ShellEntry* e : home)
        items.push_back(itemOf(*e, *e->atHome, tr));
    return items;
}
