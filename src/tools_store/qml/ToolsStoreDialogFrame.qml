import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The centred frame of the tools store's dialogs: a veil behind, rounded corners, the window
// height less 48 held between 360 and 760 unless a fixed height is not wanted.
Popup {
    id: root
    property real maxWidth: 700
    property bool fillsHeight: true
    property real veil: 0.42
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(root.maxWidth, root.windowWidth - 32)
    height: root.fillsHeight ? Math.max(360, Math.min(760, root.windowHeight - 48)) : implicitHeight
    x: Math.round((root.windowWidth - width) / 2)
    y: Math.round((root.windowHeight - height) / 2)
    padding: 0
    font.family: Theme.fontFamily
    // The veil behind the dialog, darker than the overlay's usual dim.
    Overlay.modal: Rectangle {
        // qmllint disable unqualified
        color: Qt.rgba(0, 0, 0, root.veil)
    }
    background: Rectangle {
        radius: Theme.radiusXxl
        color: Theme.isDark ? ToolsStorePalette.sheetDark : ToolsStorePalette.dialogLight
        border.width: 1
        border.color: Theme.cardBorder
    }
}
