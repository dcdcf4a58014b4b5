import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A choice chip: filled with its colour at 18% and outlined when chosen, outlined faintly
// otherwise; a ring shows keyboard focus.
AbstractButton {
    id: root
    property bool selected: false
    property color tint: Theme.accent

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.labelLarge
    font.weight: root.selected ? Font.Bold : Font.Medium
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(38, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.RadioButton
    Accessible.checked: root.selected
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Theme.alpha(root.tint, 0.18) : root.hovered ? Theme.hover : Theme.transparent
        border.width: root.selected ? 1.5 : 1
        border.color: root.selected ? root.tint : Theme.alpha(root.tint, 0.28)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: height / 2
            color: Theme.transparent
            border.width: 2
            border.color: Theme.accent
            visible: root.visualFocus
        }
    }
    contentItem: Label {
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: root.selected ? root.tint : Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
