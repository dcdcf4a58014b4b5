import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One spare part of an assembly: its name, cost and how many the production needs (red
// when the stock is short), the line's cost, the quantity per unit with − and +, and remove.
Rectangle {
    id: tile
    required property var modelData
    required property int index
    // − or +: one part less or more per produced unit.
    signal quantityStepped(int delta)
    signal removeRequested()

    objectName: "componentTile" + tile.index
    implicitHeight: tileRow.implicitHeight + 20
    radius: Theme.fieldRadius + 4
    color: Theme.raised
    border.width: tile.modelData.isShort ? 1.6 : 1
    border.color: tile.modelData.isShort ? Theme.danger : Theme.surfaceBorder
    RowLayout {
        id: tileRow
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingL
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.modelData.name
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.modelData.costLine
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
            Label {
                textFormat: Text.PlainText
                objectName: "componentRequired" + tile.index
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.modelData.requiredText
                color: tile.modelData.isShort ? Theme.danger : Theme.success
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
            }
        }
        Label {
            textFormat: Text.PlainText
            text: tile.modelData.lineCostText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Bold
        }
        PillIconButton {
            objectName: "decreaseButton" + tile.index
            iconName: "minus"
            tint: Theme.textSecondary
            tooltip: Tr.t("تقليل", "Decrease")
            onClicked: tile.quantityStepped(-1)
        }
        Label {
            textFormat: Text.PlainText
            objectName: "perUnit" + tile.index
            Layout.minimumWidth: 28
            horizontalAlignment: Text.AlignHCenter
            text: tile.modelData.perUnit
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
            font.weight: Font.Black
        }
        PillIconButton {
            objectName: "increaseButton" + tile.index
            iconName: "plus"
            tint: Theme.accent
            tooltip: Tr.t("زيادة", "Increase")
            onClicked: tile.quantityStepped(1)
        }
        PillIconButton {
            objectName: "removeButton" + tile.index
            iconName: "trash"
            tint: Theme.danger
            tooltip: Tr.t("حذف", "Remove")
            onClicked: tile.removeRequested()
        }
    }
}
