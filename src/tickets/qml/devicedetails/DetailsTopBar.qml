pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The bar above the ticket: back, the title, and the edit and delete pills.
Rectangle {
    id: bar
    required property DeviceDetailsState details
    signal backRequested()
    Layout.fillWidth: true
    Layout.preferredHeight: 68
    color: Theme.card
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: Theme.spacingXl
        PillIconButton {
            objectName: "backButton"
            iconName: "chevron-left"
            tint: Theme.textSecondary
            tooltip: Tr.t("رجوع", "Back")
            Accessible.name: tooltip
            onClicked: bar.backRequested()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            contentItem: Item {
                AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "pageTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: bar.details.ticket.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.titleText
            elide: Text.ElideRight
        }
        PillIconButton {
            objectName: "editPill"
            iconName: "pencil-line"
            tint: Theme.accent
            tooltip: Tr.t("تعديل", "Edit")
            Accessible.name: tooltip
            onClicked: bar.details.editTicket()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
        PillIconButton {
            objectName: "deletePill"
            iconName: "trash-2"
            tint: Theme.danger
            tooltip: Tr.t("حذف", "Delete")
            Accessible.name: tooltip
            onClicked: bar.details.requestDelete()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
