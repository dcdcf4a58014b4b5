import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A blue bar, the title and a muted line below it.
Row {
    id: root
    property string title
    property string subtitle
    property color barColor: Theme.sky
    spacing: Theme.spacingL
    Rectangle { width: 4; height: 34; radius: 2; color: root.barColor; anchors.verticalCenter: parent.verticalCenter }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 14
        Label {
            textFormat: Text.PlainText
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: root.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.typeSize(17)
            font.weight: Font.Black
            color: Theme.titleText
        }
        Label {
            textFormat: Text.PlainText
            objectName: "sectionSubtitle"
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: root.subtitle
            font.family: Theme.fontFamily
            font.pixelSize: Theme.typeSize(11.5)
            color: Theme.muted
        }
    }
}
