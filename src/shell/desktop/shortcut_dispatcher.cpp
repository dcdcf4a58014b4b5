/*
 * Turns key presses into shell action codes and answers the questions the guard depends on. The
 * caller passes the focus item and whether an overlay is open, which hasOpenPopup can tell it;
 * resolve then returns an action code or -1, and shellIndexFor maps a code to a section. No state
 * is kept between calls.
 */
#include "shell/desktop/shortcut_dispatcher.h"

#include <QtCore/QVariantMap>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

ShellShortcuts::ShellShortcuts(QObject* parent) : QObject(parent) {}

int ShellShortcuts::resolve(int key, int modifiers, QQuickItem* focusItem, bool overlayOpen) const
{
    const auto action = shortcutActionForKey(key, Qt::KeyboardModifiers(modifiers));
    if (!action || !canRunKeyboardShortcut(*action, isTextInputFocused(focusItem), overlayOpen))
        return -1;
    return int(*action);
}

bool ShellShortcuts::isTextInputFocused(QQuickItem* focusItem) const
{
    // Climbs from the focus item through its parents, so focus on a child of an editor counts too.
    // The nearest text item decides, and a read-only one counts as no input.
    for (QQuickItem* item = focusItem; item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return !item->property("readOnly").toBool();
    }
    return false;
}

bool ShellShortcuts::hasOpenPopup(QQuickItem* item) const
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return false;
    // Popups live in the window's overlay layer, a sibling of the content item; an open one
    // is a visible child of it.
    QQuickItem* root = window->contentItem();
    // Only direct children of the content item are tried as the overlay layer.
    for (QQuickItem* layer : root->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* child : layer->childItems()) {
            if (child->isVisible())
                return true;
        }
    }
    return false;
}

int ShellShortcuts::shellIndexFor(int action) const
{
    // Codes arrive from QML as plain ints. The range check relies on Back staying the last
    // enumerator, and -1 is the refusal because 0 is the Home section.
    if (action < 0 || action > int(ShellKeyboardAction::Back))
        return -1;
    return shellIndexForAction(ShellKeyboardAction(action)).value_or(-1);
}

QVariantList ShellShortcuts::infos() const
{
    QVariantList rows;
    for (const KeyboardShortcutInfo& info : keyboardShortcutInfos()) {
        rows.append(QVariantMap{{QStringLiteral("titleAr"), info.titleAr},
                                {QStringLiteral("titleEn"), info.titleEn},
                                {QStringLiteral("descriptionAr"), info.descriptionAr},
                                {QStringLiteral("descriptionEn"), info.descriptionEn},
                                {QStringLiteral("keys"), info.keys},
                                {QStringLiteral("icon"), info.icon}});
    }
    return rows;
}
