import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A quote card's sell or buy box: the label in its accent with the change chip at the end of
// the line, and the price in large figures read left to right.
Rectangle {
    id: root
    property string label
    property color accent: Theme.accent
    property string price
    property var delta: ({})

    implicitHeight: column.implicitHeight + 20
    radius: Theme.radiusXl
    color: Theme.alpha(root.accent, Theme.isDark ? 0.12 : 0.06)
    border.width: 1
    border.color: Theme.alpha(root.accent, 0.22)

    Column {
        id: column
        x: 12; y: 10
        width: parent.width - 24
        spacing: Theme.spacingS
        Item {
            width: parent.width
            height: Math.max(boxLabel.implicitHeight, chip.implicitHeight)
            Label {
                id: boxLabel
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.right: chip.left
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                text: root.label
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
                color: Theme.ink(root.accent)
            }
            TivranoDeltaChip {
                id: chip
                objectName: "deltaChip"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                delta: root.delta
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "priceText"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: "\u200E" + root.price
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headlineSmall
            font.weight: Font.Black
            color: Theme.titleText
        }
    }
}
