import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The amount of one payment on a ticket, started at the exact balance; the amount is checked
// on confirming and a refused one keeps the dialog open with its message, and the keyboard in
// the amount with its figure selected for the next one.
TicketDialog {
    id: root
    required property DeviceDetailsState details
    readonly property bool wanted: details.pendingDialog === "payment"

    iconName: "dollar-coin"
    tint: Theme.success
    heading: Tr.t("تسديد مبلغ", "Record Payment")
    onWantedChanged: wanted ? open() : close()
    onClosed: if (wanted) details.cancelDialog()
    onOpened: {
        amount.input.forceActiveFocus();
        amount.input.selectAll();
    }

    function confirm() {
        root.details.confirmPayment();
        if (root.wanted && root.details.paymentError.length > 0) {
            amount.input.forceActiveFocus();
            amount.input.selectAll();
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "paymentRemaining"
        Layout.fillWidth: true
        text: Tr.t("المتبقي", "Remaining") + ": " + root.details.dialogRemainingText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        font.weight: Font.DemiBold
    }
    FormField {
        id: amount
        objectName: "paymentAmount"
        label: Tr.t("المبلغ المسدد", "Paid amount")
        iconName: Theme.moneyIcon
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        money: true
        text: root.details.paymentAmountText
        error: root.details.paymentError
        onEdited: (t) => root.details.paymentAmountText = t
        movesOnEnter: false
        onAccepted: root.confirm()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingL
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "paymentCancel"
            outlined: true
            tint: Theme.textSecondary
            text: Tr.t("إلغاء", "Cancel")
            onClicked: root.close()
        }
        ActionButton {
            objectName: "paymentConfirm"
            tint: Theme.success
            text: Tr.t("تأكيد التسديد", "Confirm Payment")
            onClicked: root.confirm()
        }
    }
}
