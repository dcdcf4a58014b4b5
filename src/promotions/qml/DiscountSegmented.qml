import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The repeater builds its buttons in a context of its own and reaches the switch by id.
// qmllint disable unqualified

// A two- or three-way switch: one button per option ({value, label}), the chosen one filled.
RowLayout {
    id: root
    property var options: []
    property string value
    property color tint: Theme.discountPurple
    signal chosen(string value)

    spacing: Theme.spacingS

    Repeater {
        model: root.options
        delegate: AbstractButton {
            id: option
            required property var modelData
            required property int index
            readonly property bool selected: option.modelData.value === root.value
            objectName: root.objectName.length > 0 ? root.objectName + "_" + option.modelData.value : ""
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 42
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            onClicked: root.chosen(option.modelData.value)
            Keys.onReturnPressed: root.chosen(option.modelData.value)
            background: Rectangle {
                radius: Theme.radiusL
                color: option.selected ? root.tint : option.hovered ? Theme.hover : Theme.fieldFill
                border.width: option.visualFocus ? 2 : 1
                border.color: option.visualFocus ? Theme.accent : option.selected ? root.tint : Theme.surfaceBorder
            }
            contentItem: Label {
                textFormat: Text.PlainText
                text: option.modelData.label
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: option.selected ? Font.Bold : Font.Normal
                color: option.selected ? Theme.onColour : Theme.text
            }
        }
    }
}
