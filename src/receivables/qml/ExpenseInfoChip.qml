import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A small fact of an expense card: an icon and a short bold text in one colour.
Rectangle {
    id: root
    property string iconName
    property string text
    property color tint: Theme.caution

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Theme.alpha(root.tint, 0.09)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon { name: root.iconName; size: 14; color: root.tint }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Text" : ""
            text: root.text
            color: root.tint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.Bold
        }
    }
}
