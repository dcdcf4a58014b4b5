import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// A figure pill: icon, "label: " and the value in bold, tinted with its colour.
Rectangle {
    id: root
    property string label
    property string value
    property color tone: Theme.inspectionBlue
    property string iconName

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: Theme.pillRadius
    color: Theme.alpha(root.tone, Theme.isDark ? 0.16 : 0.09)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.28)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingS
        InspectionIcon { name: root.iconName; size: 16; color: root.tone }
        Text {
            textFormat: Text.PlainText
            text: root.label + ": "
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
        }
        Text {
            textFormat: Text.PlainText
            objectName: "value"
            text: root.value
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.Bold
        }
    }
}
