pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One group of the roadmap's work in progress: its number in a pale-yellow pill, its title and
// a grid icon, then its items, each after a small dot.
Rectangle {
    id: root
    property int number: 0
    property string title
    property var items: []

    height: column.implicitHeight + 24
    radius: Theme.radiusXl
    color: Theme.transparent
    border.width: 1
    border.color: Theme.surfaceBorder

    Column {
        id: column
        x: 12; y: 12
        width: parent.width - 24
        spacing: Theme.spacingM
        Item {
            width: column.width
            height: 28
            Rectangle {
                id: pill
                objectName: "groupNumber"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(28, numberText.implicitWidth + 14)
                height: 24
                radius: Theme.radiusL
                color: Theme.alpha(Theme.caution, Theme.isDark ? 0.26 : 0.16)
                Label {
                    id: numberText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: String(root.number)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                    color: Theme.ink(Theme.cautionDeep)
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "groupTitle"
                anchors.left: pill.right
                anchors.leftMargin: 10
                anchors.right: gridIcon.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                text: root.title
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Bold
                color: Theme.titleText
            }
            AppIcon {
                id: gridIcon
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "layout-grid"
                size: 18
                color: Theme.muted
            }
        }
        Repeater {
            model: root.items
            Row {
                id: item
                required property string modelData
                width: column.width
                spacing: Theme.spacingL
                Rectangle { y: 8; width: 6; height: 6; radius: 3; color: Theme.textSecondary }
                Label {
                    textFormat: Text.PlainText
                    width: item.width - 16
                    horizontalAlignment: Text.AlignLeft
                    text: item.modelData
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    color: Theme.text
                }
            }
        }
    }
}
