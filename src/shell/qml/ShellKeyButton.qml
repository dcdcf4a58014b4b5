import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// An entry of the sidebar or the command deck as the keyboard reaches it. Its group is one
// stop of Tab: only the entry the group last focused (`tabStop`) takes the Tab focus, the
// arrows ask the group for the next or previous entry (the horizontal ones mirrored in a
// right-to-left layout), Enter and Return choose it as a click does, and Escape asks to hand
// the focus back to the page. A ring in the theme's title ink shows the keyboard's focus.
AbstractButton {
    id: root
    // Whether Tab stops here: the group's current entry.
    property bool tabStop: false
    // The ring's corner radius (the entry's own).
    property real focusRadius: 0

    // `step` entries on (negative: back), or to an end (±Infinity); the group moves the focus.
    signal stepRequested(real step)
    // Escape: back to the page.
    signal leaveRequested()

    focusPolicy: tabStop ? Qt.TabFocus : Qt.NoFocus

    Keys.onUpPressed: root.stepRequested(-1)
    Keys.onDownPressed: root.stepRequested(1)
    Keys.onLeftPressed: root.stepRequested(root.LayoutMirroring.enabled ? 1 : -1)
    Keys.onRightPressed: root.stepRequested(root.LayoutMirroring.enabled ? -1 : 1)
    Keys.onPressed: (event) => {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
            event.accepted = true
            root.stepRequested(event.key === Qt.Key_Home ? -Infinity : Infinity)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.clicked()
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
            root.leaveRequested()
        }
    }

    Rectangle {
        objectName: "focusRing"
        parent: root
        anchors.fill: parent
        z: 10
        radius: root.focusRadius
        color: Theme.transparent
        border.width: 2
        border.color: Theme.titleText
        visible: root.visualFocus
    }
}
