pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The parts damaged on this device, each with what it cost.
Repeater {
    id: damages
    required property DeviceDetailsState details
    model: damages.details.ticket.damages
    delegate: RowLayout {
        id: damageLine
        required property var modelData
        Layout.fillWidth: true
        spacing: Theme.spacingL
        AppIcon { name: damageLine.modelData.icon; size: 18; color: DetailTones.color(damageLine.modelData.tone) }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: damageLine.modelData.name
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: damageLine.modelData.detail
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
            }
        }
        Label {
            textFormat: Text.PlainText
            text: damageLine.modelData.amount
            color: DetailTones.color(damageLine.modelData.tone)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
        }
    }
}
