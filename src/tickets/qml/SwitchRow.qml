import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The switch that opens a section's optional inputs: title, hint, switch at the end.
Rectangle {
    id: root
    property string title
    property string hint
    property bool checked: false
    property alias control: toggle
    signal toggled(bool on)

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: 14
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: root.hint
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.muted
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: toggle
            objectName: root.objectName.length > 0 ? root.objectName + "Switch" : ""
            checked: root.checked
            focusPolicy: Qt.StrongFocus
            Accessible.name: root.title
            onToggled: root.toggled(checked)
            Keys.onReturnPressed: { toggle.toggle(); root.toggled(toggle.checked) }
            indicator: Rectangle {
                implicitWidth: 46
                implicitHeight: 26
                x: toggle.leftPadding
                y: parent.height / 2 - height / 2
                radius: 13
                color: toggle.checked ? Theme.accent : Theme.surfaceBorder
                border.width: toggle.visualFocus ? 2 : 0
                border.color: Theme.titleText
                Rectangle {
                    x: toggle.checked ? parent.width - width - 3 : 3
                    y: 3
                    width: 20
                    height: 20
                    radius: 10
                    color: Theme.onColour
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
        }
    }
}
