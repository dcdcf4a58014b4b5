import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// An option of the new installment dialog: an icon and a label; the chosen one is filled with
// the accent and reads white, a disabled one is faded.
AbstractButton {
    id: root
    property string iconName
    property bool selected: false

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 24
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.StrongFocus

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingM
            AppIcon { name: root.iconName; size: 18; color: root.selected ? Theme.onColour : Theme.accent }
            Label {
                textFormat: Text.PlainText
                text: root.text
                color: root.selected ? Theme.onColour : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }
    background: Rectangle {
        radius: Theme.radiusXl
        color: root.selected ? Theme.accent : root.hovered ? Theme.hover : Theme.raised
        border.width: root.visualFocus ? 2 : 1
        border.color: root.selected ? Theme.accent : root.visualFocus ? Theme.accent : Theme.surfaceBorder
    }
}
