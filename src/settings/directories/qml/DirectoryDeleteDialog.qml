import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The confirmation before a technician or a category leaves its records: "Cancel" (the
// focus starts there) and a red "Delete".
AppDialog {
    id: root
    property string message
    property string name
    signal confirmed(string name)

    function ask(name, message) {
        root.name = name;
        root.message = message;
        root.open();
    }

    parent: Overlay.overlay
    sideRoom: 40
    cornerRadius: Theme.cardRadius
    Overlay.modal: Rectangle { color: Theme.scrim }
    onOpened: cancelButton.forceActiveFocus()
    header: null
    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.title
            font.pixelSize: Theme.titleMedium
            font.weight: Font.ExtraBold
            color: Theme.titleText
        }
        Label {
            textFormat: Text.PlainText
            objectName: "deleteMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: root.message
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                id: cancelButton
                objectName: "cancelDeleteButton"
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.reject()
                Keys.onReturnPressed: root.reject()
            }
            AppButton {
                objectName: "confirmDeleteButton"
                tint: Theme.alert
                iconName: "trash"
                text: Tr.t("حذف", "Delete")
                onClicked: root.accept()
                Keys.onReturnPressed: root.accept()
            }
        }
    }
    onAccepted: root.confirmed(root.name)
}
