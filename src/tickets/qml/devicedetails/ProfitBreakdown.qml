pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// How the repair's profit is reached, line by line, the result last and stronger.
Rectangle {
    id: profit
    required property DeviceDetailsState details
    objectName: "profitBox"
    Layout.fillWidth: true
    implicitHeight: profitColumn.implicitHeight + 24
    radius: Theme.radiusXxl
    color: Theme.transparent
    border.width: 1
    border.color: Theme.surfaceBorder
    ColumnLayout {
        id: profitColumn
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingM
        Repeater {
            model: profit.details.ticket.profitRows
            delegate: ColumnLayout {
                id: profitLine
                required property var modelData
                Layout.fillWidth: true
                spacing: Theme.spacingM
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    visible: profitLine.modelData.strong
                    color: Theme.divider
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: profitLine.modelData.label
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: profitLine.modelData.strong ? Theme.titleSmall : Theme.bodyMedium
                        font.weight: profitLine.modelData.strong ? Font.Bold : Font.Normal
                        horizontalAlignment: Text.AlignLeft
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: profitLine.modelData.value
                        color: DetailTones.color(profitLine.modelData.tone)
                        font.family: Theme.fontFamily
                        font.pixelSize: profitLine.modelData.strong ? Theme.titleMedium : Theme.bodyMedium
                        font.weight: profitLine.modelData.strong ? Font.Black : Font.DemiBold
                    }
                }
            }
        }
    }
}
