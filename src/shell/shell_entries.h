#pragma once

#include "modularity/shell_registry.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>
#include <vector>

// A view that can take over the shell's content area, in the fixed order of the panes.
struct UtilityPane
{
    QString value;
    QString titleAr;
    QString titleEn;
    QString icon;
    QString page;
};
std::vector<UtilityPane> utilityPanes();
std::optional<UtilityPane> findUtilityPane(const QString& value);

// What a quick action does: opens `pane` in place when it names one, else asks the shell
// to run `action` (a page of its own: new ticket, new customer, storehouse, locations).
struct QuickActionItem
{
    QString key;
    QString title;
    QString subtitle;
    QString icon;
    QColor accent;
    QString badge;
    QString pane;
    QString action;
};

struct ActionGroup
{
    QString key;
    QString title;
    std::vector<QuickActionItem> items;
};

// The groups of the sidebar and the command deck, and the home canvas's list, with the badges
// each entry reads from its feature; an entry shows only while its own condition holds.
std::vector<ActionGroup> desktopActionGroups(const ShellTranslate& tr);
std::vector<QuickActionItem> homeQuickActions(const ShellTranslate& tr);
