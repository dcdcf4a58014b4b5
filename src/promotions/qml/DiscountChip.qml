import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A small tinted pill: an icon and a short text.
Rectangle {
    id: root
    property string iconName
    property string text
    property color tint: Theme.discountPurple
    // Codes keep their left-to-right order inside Arabic pages.
    property bool leftToRight: false

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: 15
    color: Theme.alpha(root.tint, Theme.isDark ? 0.22 : 0.11)
    border.width: 1
    border.color: Theme.alpha(root.tint, 0.35)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingS
        AppIcon { name: root.iconName; size: 14; color: root.tint; visible: root.iconName.length > 0 }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Text" : ""
            text: root.leftToRight ? "\u2066" + root.text + "\u2069" : root.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.Bold
            color: root.tint
        }
    }
}
