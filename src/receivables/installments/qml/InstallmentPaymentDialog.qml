import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// "Installment payment" for one plan: the remaining amount, the amount field (the suggested
// payment with two decimals to start), Cancel and Save. Save keeps the dialog open on an
// amount that is 0 or passes the remaining by more than 0.001.
AppDialog {
    id: root
    property InstallmentsPageState pageState: null
    property real planId: 0

    function ask(state, id) {
        root.pageState = state;
        root.planId = id;
        remaining.text = state.remainingLine(id);
        amountField.text = state.suggestedPaymentText(id);
        root.open();
        amountField.input.forceActiveFocus();
        amountField.input.selectAll();
    }
    function save() {
        if (!root.pageState || !root.pageState.acceptsPayment(root.planId, amountField.text)) {
            Navigator.showSnack(Tr.t("خطأ", "Error"),
                                Tr.t("أدخل مبلغاً صحيحاً لا يتجاوز المتبقي", "Enter a valid amount that does not exceed remaining"),
                                true);
            // The keyboard stays in the amount, its figure selected for the next one.
            amountField.input.forceActiveFocus();
            amountField.input.selectAll();
            return;
        }
        const state = root.pageState;
        const id = root.planId;
        const text = amountField.text;
        root.close();
        state.recordPayment(id, text);
    }

    maxWidth: 420

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("دفعة قسط", "Installment payment")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
        }
        Label {
            id: remaining
            textFormat: Text.PlainText
            objectName: "paymentRemaining"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
        }
        ExpenseField {
            id: amountField
            objectName: "paymentAmountField"
            Layout.fillWidth: true
            label: Tr.t("مبلغ القسط", "Payment amount")
            iconName: "banknote"
            inputHints: Qt.ImhFormattedNumbersOnly
            money: true
            onAccepted: root.save()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            AppButton {
                objectName: "paymentCancelButton"
                Layout.fillWidth: true
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.close()
            }
            AppButton {
                objectName: "paymentSaveButton"
                Layout.fillWidth: true
                tint: Theme.success
                iconName: "check"
                text: Tr.t("حفظ", "Save")
                onClicked: root.save()
            }
        }
    }
}
