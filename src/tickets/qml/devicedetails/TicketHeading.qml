pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// Whose device it is and where its repair stands, in the colour of its status.
RowLayout {
    id: heading
    required property DeviceDetailsState details
    spacing: Theme.spacingXxl
    Rectangle {
        Layout.preferredWidth: 52
        Layout.preferredHeight: 52
        radius: Theme.radiusXxl
        color: Theme.alpha(heading.details.ticket.statusColor, 0.14)
        AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 26; color: heading.details.ticket.statusColor }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXs
        Label {
            textFormat: Text.PlainText
            objectName: "customerName"
            Layout.fillWidth: true
            text: heading.details.ticket.customerName
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headlineSmall
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "statusBadge"
            implicitWidth: statusRow.implicitWidth + 16
            implicitHeight: 26
            radius: 13
            color: Theme.alpha(heading.details.ticket.statusColor, 0.14)
            RowLayout {
                id: statusRow
                anchors.centerIn: parent
                spacing: Theme.spacingS
                Rectangle { implicitWidth: 8; implicitHeight: 8; radius: Theme.radiusXs; color: heading.details.ticket.statusColor }
                Label {
                    textFormat: Text.PlainText
                    text: heading.details.ticket.statusLabel
                    color: heading.details.ticket.statusColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                }
            }
        }
    }
}
