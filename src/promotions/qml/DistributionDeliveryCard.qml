import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Promotions

// The WhatsApp delivery of the new coupons: whether the link is ready, the switch, how many
// messages go, and a chip that opens the WhatsApp centre while the link is missing. It
// follows the link's state as it changes.
Rectangle {
    id: card
    required property DistributionSheetState sheet
    // The switch, for the note field's Tab to land on.
    readonly property alias deliverySwitch: deliverySwitch
    objectName: "deliveryCard"
    implicitHeight: delivery.implicitHeight + 28
    radius: Theme.radiusXxl
    color: card.sheet.sendWhatsapp ? Theme.alpha(Theme.success, Theme.isDark ? 0.14 : 0.07) : Theme.card
    border.width: 1
    border.color: card.sheet.sendWhatsapp ? Theme.alpha(Theme.success, 0.4) : Theme.surfaceBorder
    ColumnLayout {
        id: delivery
        anchors.fill: parent
        anchors.margins: 14
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إرسال الكوبونات على واتساب", "Send coupons on WhatsApp")
                color: Theme.titleText
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
            }
            DiscountChip {
                objectName: "deliveryBadge"
                iconName: ""
                text: card.sheet.operations.isWhatsappConnected ? Tr.t("جاهز للإرسال", "Ready to send") : Tr.t("يحتاج ربط", "Needs linking")
                tint: card.sheet.operations.isWhatsappConnected ? Theme.success : Theme.caution
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: card.sheet.operations.isWhatsappConnected
                  ? Tr.t("يستلم كل عميل رسالة مرتبة برمز الكوبون وصلاحيته.", "Each customer receives a clean message with the coupon code and validity.")
                  : Tr.t("اربط واتساب قبل التوزيع حتى تصل الرسائل.", "Link WhatsApp before distribution so messages are delivered.")
            color: Theme.textSecondary
            font.pixelSize: Theme.bodySmall
        }
        SwitchRow {
            id: deliverySwitch
            objectName: "deliverySwitch"
            Layout.fillWidth: true
            iconName: "message-circle"
            title: Tr.t("إرسال على واتساب", "Send on WhatsApp")
            checked: card.sheet.sendWhatsapp
            onToggled: (on) => card.sheet.sendWhatsapp = on
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DiscountChip {
                objectName: "messagesChip"
                iconName: "message-circle"
                text: card.sheet.preview.messagesChipText
                tint: card.sheet.sendWhatsapp ? Theme.success : Theme.standardGrey
            }
            AbstractButton {
                id: linkChip
                objectName: "linkChip"
                implicitWidth: linkChipBody.implicitWidth
                implicitHeight: linkChipBody.implicitHeight
                enabled: !card.sheet.operations.isWhatsappConnected
                focusPolicy: card.sheet.operations.isWhatsappConnected ? Qt.NoFocus : Qt.StrongFocus
                onClicked: PromotionOps.openWhatsAppCenter()
                Keys.onReturnPressed: PromotionOps.openWhatsAppCenter()
                contentItem: DiscountChip {
                    id: linkChipBody
                    iconName: card.sheet.operations.isWhatsappConnected ? "badge-check" : "link"
                    text: card.sheet.operations.isWhatsappConnected ? Tr.t("واتساب مربوط", "WhatsApp linked") : Tr.t("اربط أولاً", "Link first")
                    tint: card.sheet.operations.isWhatsappConnected ? Theme.success : Theme.caution
                    border.width: linkChip.visualFocus ? 2 : 1
                }
                background: null
            }
        }
    }
}
