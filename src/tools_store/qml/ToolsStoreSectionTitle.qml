import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// A section heading: the icon in the selection blue, the title and a pill with the count.
RowLayout {
    id: heading
    property string title
    property string icon
    property int count
    spacing: Theme.spacingM
    AppIcon { name: heading.icon; size: 18; color: ToolsStorePalette.selection }
    Label {
        textFormat: Text.PlainText
        text: heading.title
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMedium
        font.weight: Font.Black
        color: Theme.titleText
    }
    Rectangle {
        implicitWidth: countLabel.implicitWidth + 16
        implicitHeight: 22
        radius: 11
        color: Theme.alpha(ToolsStorePalette.selection, 0.12)
        Label {
            id: countLabel
            textFormat: Text.PlainText
            objectName: "sectionCount"
            anchors.centerIn: parent
            text: heading.count
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.Bold
            color: ToolsStorePalette.selection
        }
    }
}
