#pragma once

#include "shell/rules/shortcut_map.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QtQuick/QQuickItem>

// The shell's keyboard shortcuts for QML: which action a key press asks for and whether the
// guard lets it run. The shell's key handler forwards every key event here and performs the
// action it gets back; nothing is decided in QML.
class ShellShortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList infos READ infos CONSTANT)
    // Action codes the shell compares against (the values of ShellKeyboard::Action).
    Q_PROPERTY(int backAction READ backAction CONSTANT)
    Q_PROPERTY(int helpAction READ helpAction CONSTANT)
    Q_PROPERTY(int settingsAction READ settingsAction CONSTANT)
public:
    explicit ShellShortcuts(QObject* parent = nullptr);

    // The action (ShellKeyboard::Action as int) the key press should run, or -1 when it is
    // not a shortcut or the guard refuses it. `focusItem` is the window's active focus item.
    Q_INVOKABLE int resolve(int key, int modifiers, QQuickItem* focusItem, bool overlayOpen) const;
    // Whether the focus is inside an editable text (a field, an area, a spin box's editor).
    Q_INVOKABLE bool isTextInputFocused(QQuickItem* focusItem) const;
    // Whether a popup (dialog, sheet, menu) is open over the window of `item`.
    Q_INVOKABLE bool hasOpenPopup(QQuickItem* item) const;
    // The section an action selects, or -1 for actions that open a page or sheet.
    Q_INVOKABLE int shellIndexFor(int action) const;

    // The help dialog's rows: titleAr, titleEn, descriptionAr, descriptionEn, keys, icon.
    QVariantList infos() const;
    int backAction() const { return int(ShellKeyboardAction::Back); }
    int helpAction() const { return int(ShellKeyboardAction::Help); }
    int settingsAction() const { return int(ShellKeyboardAction::Settings); }
};
