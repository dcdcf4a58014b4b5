pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The one message after delivery: its switch and how many days it waits.
WhatsappCard {
    id: root
    objectName: "followUpPanel"
    spacing: Theme.spacingXl

    WhatsappFollowUpPanelState {
        id: followUp
        operations: WhatsappOps
    }

    SwitchRow {
        objectName: "followUpSwitch"
        width: parent.width
        iconName: "heart"
        title: Tr.t("متابعة الجهاز بعد التسليم", "Post-delivery device follow-up")
        hint: Tr.t("اختياري. يرسل رسالة واتساب واحدة للعميل بعد التسليم.",
                   "Optional. Sends one WhatsApp message to the customer after delivery.")
        checked: followUp.enabled
        onToggled: (on) => followUp.setFollowUpEnabled(on)
    }

    Row {
        width: parent.width
        spacing: Theme.spacingM
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "calendar"; size: 18; color: "#0F766E" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("مدة إرسال المتابعة", "Follow-up send delay")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
        }
    }
    AppComboBox {
        id: delay
        objectName: "followUpDelay"
        width: parent.width
        model: followUp.delayOptions
        textRole: "label"
        currentIndex: followUp.currentIndex
        onActivated: (index) => followUp.chooseDelay(index)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        Accessible.name: Tr.t("مدة إرسال المتابعة", "Follow-up send delay")
    }
    Text {
        width: parent.width
        text: Tr.t("تحسب المدة من تحديث تسليم الجهاز. لا تتم مراسلة التذكرة نفسها أكثر من مرة.",
                   "The delay is counted from the device delivery update. The same ticket is not messaged more than once.")
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
