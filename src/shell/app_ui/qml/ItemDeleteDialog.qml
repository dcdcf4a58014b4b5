import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The question before a stock item is deleted: the heading, what the deletion takes with it,
// "Cancel" (the focus starts there) and a red "Delete", which accepts. Where the page answers
// Enter on its buttons, `returnPresses` makes Enter press the focused one.
AppDialog {
    id: deleteDialog
    property string heading
    property string question
    property bool returnPresses: false
    parent: Overlay.overlay
    maxWidth: 460
    sideRoom: 40
    cornerRadius: Theme.cardRadius
    Overlay.modal: Rectangle { color: Theme.scrim }
    onOpened: cancelButton.forceActiveFocus()
    header: null
    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        RowLayout {
            spacing: Theme.spacingL
            Rectangle {
                Layout.preferredWidth: 38
                Layout.preferredHeight: 38
                radius: Theme.radiusL
                color: Theme.alpha(Theme.alert, 0.12)
                AppIcon { anchors.centerIn: parent; name: "trash"; size: 19; color: Theme.alert }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: deleteDialog.heading
                textFormat: Text.PlainText
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "deleteQuestion"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: deleteDialog.question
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
                iconName: "x"
                text: Tr.t("إلغاء", "Cancel")
                onClicked: deleteDialog.reject()
                Keys.onReturnPressed: (event) => {
                    event.accepted = deleteDialog.returnPresses;
                    if (deleteDialog.returnPresses)
                        deleteDialog.reject();
                }
            }
            AppButton {
                objectName: "confirmDeleteButton"
                tint: Theme.alert
                iconName: "trash"
                text: Tr.t("حذف", "Delete")
                onClicked: deleteDialog.accept()
                Keys.onReturnPressed: (event) => {
                    event.accepted = deleteDialog.returnPresses;
                    if (deleteDialog.returnPresses)
                        deleteDialog.accept();
                }
            }
        }
    }
}
