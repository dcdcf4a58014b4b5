import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One summary line: the grey label takes the free width, the bold value ends the row.
RowLayout {
    id: root
    property string label
    property string value
    property color valueColor: Theme.text
    property bool highlighted: false

    spacing: Theme.spacingL
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: root.label
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: root.highlighted ? Theme.titleSmall : Theme.bodyMedium
        color: Theme.textSecondary
    }
    Label {
        textFormat: Text.PlainText
        objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
        text: root.value
        font.family: Theme.fontFamily
        font.pixelSize: root.highlighted ? Theme.titleMedium : Theme.bodyMedium
        font.weight: root.highlighted ? Font.Black : Font.Bold
        color: root.valueColor
    }
}
