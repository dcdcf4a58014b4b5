import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// After a sale: its receipt number, and Close (focused), Print receipt and Open log.
AppDialog {
    id: root
    property string receiptNo
    signal printRequested()
    signal logRequested()

    parent: Overlay.overlay
    maxWidth: 480
    sideRoom: 40
    cornerRadius: Theme.cardRadius
    Overlay.modal: Rectangle { color: Theme.scrim }
    onOpened: closeButton.forceActiveFocus()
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
                color: Theme.alpha(Theme.success, 0.14)
                AppIcon { anchors.centerIn: parent; name: "check"; size: 20; color: Theme.success }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("تمت العملية", "Done")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "saleDoneText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: Tr.t("تم حفظ البيع بنجاح.\nرقم الوصل: ", "Sale saved successfully.\nReceipt: ") + root.receiptNo
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            AppButton {
                id: closeButton
                objectName: "saleDoneCloseButton"
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إغلاق", "Close")
                onClicked: root.close()
                Keys.onReturnPressed: root.close()
            }
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "printReceiptButton"
                outlined: true
                iconName: "printer"
                text: Tr.t("طباعة الوصل", "Print receipt")
                onClicked: { root.close(); root.printRequested(); }
            }
            AppButton {
                objectName: "openLogButton"
                iconName: "scroll"
                text: Tr.t("عرض السجل", "Open log")
                onClicked: { root.close(); root.logRequested(); }
            }
        }
    }
}
