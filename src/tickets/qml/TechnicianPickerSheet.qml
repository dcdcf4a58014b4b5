import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The saved-technician sheet of the device form: search by name or phone, most used first.
// `picked` carries the profile; dismissing the sheet gives nothing.
// The row is built by the sheet's list and reaches this sheet by id.
// qmllint disable unqualified
PickerSheet {
    id: root
    objectName: "technicianPickerSheet"
    signal picked(string name, string phone)

    function openWith(profiles) {
        picker.openWith(profiles);
        root.query = "";
        root.open();
    }

    TechnicianPickerState { id: picker; objectName: "technicianPickerState" }

    searchHint: Tr.t("بحث باسم الفني أو الهاتف", "Search by technician name or phone")
    rows: picker.rows
    onQueryEdited: (text) => picker.query = text
    onRowChosen: (row) => root.picked(row.name, row.phone)

    rowDelegate: ItemDelegate {
        id: row
        required property var modelData
        required property int index
        objectName: "technicianPickerRow"
        width: row.ListView.view ? row.ListView.view.width : 0
        highlighted: row.ListView.isCurrentItem
        onClicked: root.choose(row.modelData)
        Keys.onReturnPressed: root.choose(row.modelData)
        background: Rectangle {
            radius: Theme.radiusXl
            color: row.hovered ? Theme.hover : Theme.raised
            border.width: row.visualFocus || row.highlighted ? 2 : 1
            border.color: row.visualFocus || row.highlighted ? Theme.accent : Theme.surfaceBorder
        }
        contentItem: RowLayout {
            spacing: Theme.spacingXl
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: Theme.radiusTile
                color: Theme.alpha(Theme.accent, 0.12)
                AppIcon { anchors.centerIn: parent; name: "user"; size: 18; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.name
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                    color: Theme.text
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.phone.length > 0 ? row.modelData.phone : Tr.t("بدون رقم هاتف", "No phone number")
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Label {
                textFormat: Text.PlainText
                text: Tr.t("أجهزة", "Devices") + ": " + row.modelData.usageCount
                font.pixelSize: Theme.labelSmall
                color: Theme.muted
            }
        }
    }
}
