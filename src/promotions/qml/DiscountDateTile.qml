import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A date-and-time tile: the label, the value and a calendar icon; a press (or Enter) asks
// for the pickers.
AbstractButton {
    id: root
    property string label
    property string value
    property color tint: Theme.discountPurple

    implicitHeight: 62
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: Theme.radiusXl
        color: root.hovered ? Theme.hover : Theme.fieldFill
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.tint : Theme.surfaceBorder
    }
    contentItem: RowLayout {
        spacing: Theme.spacingL
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.figureLabel
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: "\u2066" + root.value + "\u2069"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
                elide: Text.ElideRight
            }
        }
        AppIcon { name: "calendar"; size: 18; color: root.tint }
    }
}
