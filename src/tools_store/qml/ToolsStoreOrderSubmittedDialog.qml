import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The confirmation of a placed order: its number and where its result goes.
ToolsStoreDialogFrame {
    id: root
    required property ToolsStoreAccount account

    objectName: "orderSubmittedDialog"
    maxWidth: 460
    fillsHeight: false
    veil: 0.46
    Connections {
        target: root.account
        function onOrderSubmitted() { root.open(); }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        Item { implicitHeight: 10 }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 58
            implicitHeight: 58
            radius: Theme.radiusXxl
            color: Theme.alpha(ToolsStorePalette.price, 0.11)
            AppIcon { anchors.centerIn: parent; name: "check"; size: 28; color: ToolsStorePalette.price }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("تم إرسال الطلب", "Order submitted")
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.titleText
        }
        Label {
            objectName: "confirmationMessage"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.account.confirmationMessage
            textFormat: Text.PlainText
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
        }
        ToolsStoreNoticeBox {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            visible: root.account.confirmationEmail.length > 0
            icon: "send"
            tone: ToolsStorePalette.selection
            text: Tr.t("سيصل تأكيد الطلب والنتيجة إلى البريد", "The confirmation and result will be sent to")
            detail: root.account.confirmationEmail
        }
        AppButton {
            objectName: "confirmationDone"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 24
            tint: ToolsStorePalette.price
            text: Tr.t("حسناً", "Done")
            onClicked: root.close()
        }
    }
}
