import QtQuick
import QtQuick.Controls

// A page's action: its icon and label, filled green when primary, else outlined; its keyboard
// focus drawn around it. Takes the width it is given.
AppButton {
    id: root
    property bool primary: true
    outlined: !root.primary

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: Theme.fieldRadius + 4
        color: Theme.transparent
        border.width: 2
        border.color: Theme.titleText
        visible: root.visualFocus
    }
}
