import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A figure of the receivables pages: the icon, the value in the tile's colour and the label
// under it, aligned to the start.
SoftCard {
    id: root
    property string label
    property string value
    property string iconName
    property color tint: Theme.caution

    padding: 14
    contentItem: ColumnLayout {
        spacing: Theme.spacingXs
        AppIcon { name: root.iconName; size: 18; color: root.tint }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.value
            color: root.tint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.label
            color: Theme.figureLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
