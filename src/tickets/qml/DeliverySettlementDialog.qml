pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// How the balance of a ticket being delivered is settled: a cash payment now, the balance
// kept as the customer's debt, or an installment plan.
TicketDialog {
    id: root
    required property DeviceDetailsState details
    readonly property bool wanted: details.pendingDialog === "settlement"

    iconName: "hand-coins"
    heading: Tr.t("تسليم الجهاز", "Deliver device")
    onWantedChanged: wanted ? open() : close()
    onClosed: if (wanted) details.cancelDialog()
    onOpened: firstCard.forceActiveFocus()

    Label {
        textFormat: Text.PlainText
        objectName: "settlementRemaining"
        Layout.fillWidth: true
        text: Tr.t("المبلغ المتبقي", "Remaining amount") + ": " + root.details.dialogRemainingText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        font.weight: Font.DemiBold
    }
    SettlementOptionCard {
        id: firstCard
        objectName: "cashOption"
        Layout.fillWidth: true
        iconName: "dollar-coin"
        tint: Theme.success
        title: Tr.t("تسديد دفعة نقدية", "Record cash payment")
        subtitle: Tr.t("سجّل دفعة الآن ثم يتم تحويل الحالة إلى تم التسليم.", "Record a payment now, then mark the device as delivered.")
        onClicked: root.details.answerSettlement(DeviceDetailsState.CashPayment)
    }
    SettlementOptionCard {
        objectName: "debtOption"
        Layout.fillWidth: true
        iconName: "credit-card"
        tint: Theme.danger
        title: Tr.t("جعل الباقي دين", "Keep remaining as debt")
        subtitle: Tr.t("يظهر المبلغ المتبقي في صفحة الديون لهذا العميل.", "The remaining amount will appear in debts for this customer.")
        onClicked: root.details.answerSettlement(DeviceDetailsState.KeepAsDebt)
    }
    SettlementOptionCard {
        objectName: "installOption"
        Layout.fillWidth: true
        iconName: "calendar-plus"
        tint: Theme.accentDeep
        title: Tr.t("تقسيط المبلغ المتبقي", "Install remaining amount")
        subtitle: Tr.t("أنشئ خطة أقساط للمبلغ المتبقي بدون إظهاره كدين عادي.", "Create an installment plan for the remaining amount.")
        onClicked: root.details.answerSettlement(DeviceDetailsState.InstallRemaining)
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "settlementCancel"
            outlined: true
            tint: Theme.textSecondary
            text: Tr.t("إلغاء", "Cancel")
            onClicked: root.close()
        }
    }
}
