import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The app's button: filled in a colour (the accent by default) or outlined.
AbstractButton {
    id: root
    property bool outlined: false
    property color tint: Theme.accent
    property string iconName

    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.labelLarge
    font.weight: Font.Bold
    leftPadding: Theme.controls.buttonPaddingHorizontal
    rightPadding: Theme.controls.buttonPaddingHorizontal
    topPadding: Theme.controls.buttonPaddingVertical * 0.8
    bottomPadding: Theme.controls.buttonPaddingVertical * 0.8
    implicitWidth: Math.max(88, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.fieldRadius
        color: root.outlined ? (root.hovered ? Theme.alpha(root.tint, 0.08) : Theme.transparent)
                             : (root.down ? Qt.darker(root.tint, 1.12) : root.hovered ? Qt.lighter(root.tint, 1.06) : root.tint)
        border.width: root.outlined ? 1.2 : 0
        border.color: Theme.alpha(root.tint, 0.55)
        opacity: root.enabled ? 1 : 0.45
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM
        Item { Layout.fillWidth: true }
        AppIcon {
            visible: root.iconName.length > 0
            name: root.iconName
            size: 18
            color: root.outlined ? root.tint : Theme.textOnAccent
        }
        Label {
            textFormat: Text.PlainText
            text: root.text
            font: root.font
            color: root.outlined ? root.tint : Theme.textOnAccent
            elide: Text.ElideRight
        }
        Item { Layout.fillWidth: true }
    }
}
