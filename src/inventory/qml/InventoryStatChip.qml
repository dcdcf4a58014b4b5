import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// A figure of the inventory pages: an icon in its colour, the value and its label on a
// tinted pill. Shared by the locations page and the spare-parts tab.
Rectangle {
    id: root
    property string label
    property string value
    property string iconName
    property color tint: Theme.accent

    implicitWidth: row.implicitWidth + 24
    implicitHeight: Math.max(54, row.implicitHeight + 16)
    radius: Theme.radiusXxl
    color: Theme.alpha(root.tint, Theme.isDark ? 0.14 : 0.09)
    border.width: 1
    border.color: Theme.alpha(root.tint, Theme.isDark ? 0.28 : 0.18)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: Theme.spacingL

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: Theme.radiusM
            color: Theme.alpha(root.tint, Theme.isDark ? 0.24 : 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: root.iconName
                size: 17
                color: root.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                textFormat: Text.PlainText
                objectName: "statValue"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.value
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textHeadingLarge
                font.weight: Font.ExtraBold
                color: Theme.text
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
    }
}
