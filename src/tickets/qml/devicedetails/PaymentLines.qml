pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The payments recorded on the ticket, in the state's order.
Repeater {
    id: paymentLines
    required property DeviceDetailsState details
    model: paymentLines.details.ticket.payments
    delegate: RowLayout {
        id: paymentLine
        required property var modelData
        Layout.fillWidth: true
        spacing: Theme.spacingL
        AppIcon { name: "dollar-coin"; size: 18; color: Theme.success }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: paymentLine.modelData.amount
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: paymentLine.modelData.receipt.length > 0
                text: paymentLine.modelData.receipt
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
            }
        }
        Label {
            textFormat: Text.PlainText
            text: paymentLine.modelData.date
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
        }
    }
}
