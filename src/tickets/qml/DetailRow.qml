import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One fact of a ticket: an icon, its label and ":" in a column of fixed width, the value.
RowLayout {
    id: root
    property string iconName
    property string label
    property string value
    property color valueColor: Theme.text

    Layout.fillWidth: true
    spacing: Theme.spacingL
    AppIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        name: root.iconName
        size: 16
        color: Theme.muted
    }
    Label {
        textFormat: Text.PlainText
        Layout.preferredWidth: 150
        Layout.alignment: Qt.AlignTop
        text: root.label + ":"
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.value
        color: root.valueColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
