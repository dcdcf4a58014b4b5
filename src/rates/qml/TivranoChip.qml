import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A choice chip of the calculator's rate modes, tinted while selected.
AbstractButton {
    id: root
    property bool selected: false
    property color tint: Theme.accent

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.family: Theme.fontFamily
    font.pixelSize: Theme.labelLarge
    font.weight: Font.Bold
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Theme.alpha(root.tint, Theme.isDark ? 0.3 : 0.16)
                             : root.hovered ? Theme.hover : Theme.transparent
        border.width: root.visualFocus ? 2 : 1
        border.color: root.selected || root.visualFocus ? root.tint : Theme.surfaceBorder
    }
    contentItem: Label {
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: root.selected ? Theme.ink(root.tint) : Theme.textSecondary
        horizontalAlignment: Text.AlignHCenter
    }
}
