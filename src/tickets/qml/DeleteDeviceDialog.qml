import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// Asks before a ticket is deleted for good; `confirmed` only for the red Delete button, any
// other way of closing is a no. The answer is told before the dialog closes, so a host that
// reads the close as a cancel has already had it.
TicketDialog {
    id: root
    signal confirmed()

    iconName: "trash-2"
    tint: Theme.danger
    heading: Tr.t("حذف الجهاز", "Delete Device")
    onOpened: cancelButton.forceActiveFocus()

    Label {
        Layout.fillWidth: true
        text: Tr.t("سيتم حذف هذا الجهاز نهائياً. هل تريد المتابعة؟", "This device will be deleted permanently. Continue?")
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingL
        Item { Layout.fillWidth: true }
        ActionButton {
            id: cancelButton
            objectName: "cancelDeleteButton"
            outlined: true
            tint: Theme.textSecondary
            text: Tr.t("إلغاء", "Cancel")
            onClicked: root.close()
        }
        ActionButton {
            objectName: "confirmDeleteButton"
            tint: Theme.danger
            text: Tr.t("حذف", "Delete")
            onClicked: {
                root.confirmed();
                root.close();
            }
        }
    }
}
