import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A switch row: icon, title and subtitle, the switch at the end. `checked` is the stored
// value; a toggle asks for the change and then shows the stored value again.
Rectangle {
    id: root
    property string iconName
    property string title
    property string subtitle
    property bool checked: false
    signal toggled(bool on)

    implicitHeight: row.implicitHeight + 24
    radius: Theme.fieldRadius + 4
    color: Theme.raised
    border.color: Theme.surfaceBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            width: 38; height: 38; radius: 12
            color: Theme.alpha(Theme.accent, root.checked ? 0.16 : 0.08)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 20; color: root.checked ? Theme.accent : Theme.muted }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: root.objectName + "Subtitle"
                Layout.fillWidth: true
                text: root.subtitle
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        Switch {
            id: toggle
            objectName: root.objectName + "Switch"
            checked: root.checked
            onToggled: {
                root.toggled(checked)
                checked = Qt.binding(() => root.checked)
            }
        }
    }
}
