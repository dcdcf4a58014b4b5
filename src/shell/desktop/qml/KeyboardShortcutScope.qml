import QtQuick
import Korvanta.Desktop

// Wraps the desktop shell view: takes the keyboard focus when first shown and turns the
// shell's shortcut keys into requests the shell carries out. The guard (text focus, open
// popups) is applied in C++ before anything is emitted.
FocusScope {
    id: root
    focus: true

    // Set by the shell: a page, dialog or sheet above the shell that Esc can close.
    property bool canPop: false
    // Extra overlay state the shell knows of (a page-level sheet not drawn as a popup).
    property bool sheetOpen: false

    signal selectIndexRequested(int index)
    signal actionRequested(int action)   // an action code that opens a page or sheet
    signal popRequested()

    Component.onCompleted: forceActiveFocus()

    Keys.onPressed: (event) => {
        const overlayOpen = root.sheetOpen || ShellShortcuts.hasOpenPopup(root)
        const action = ShellShortcuts.resolve(event.key, event.modifiers,
                                              root.Window.activeFocusItem, overlayOpen)
        if (action < 0)
            return
        event.accepted = true
        const index = ShellShortcuts.shellIndexFor(action)
        if (index >= 0)
            root.selectIndexRequested(index)
        else if (action === ShellShortcuts.backAction) {
            if (root.canPop)
                root.popRequested()
            else
                root.selectIndexRequested(ShellSection.Home)
        } else
            root.actionRequested(action)
    }
}
