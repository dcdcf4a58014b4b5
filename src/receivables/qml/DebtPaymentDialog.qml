import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// "Record payment" for one card: the remaining amount, the amount field (the remaining with
// two decimals to start), Cancel and Save. Save keeps the dialog open on an amount that is 0
// or passes the remaining by more than 0.001.
AppDialog {
    id: root
    property var pageState: null
    property int row: -1

    function ask(state, cardRow) {
        root.pageState = state;
        root.row = cardRow;
        remaining.text = state.remainingText(cardRow);
        amountField.text = state.paymentFieldText(cardRow);
        root.open();
        amountField.input.forceActiveFocus();
        amountField.input.selectAll();
    }
    function save() {
        if (!root.pageState || !root.pageState.acceptsPayment(root.row, amountField.text)) {
            Navigator.showSnack(Tr.t("خطأ", "Error"),
                                Tr.t("أدخل مبلغاً صحيحاً لا يتجاوز المتبقي", "Enter a valid amount that does not exceed remaining"),
                                true);
            // The keyboard stays in the amount, its figure selected for the next one.
            amountField.input.forceActiveFocus();
            amountField.input.selectAll();
            return;
        }
        const state = root.pageState;
        const cardRow = root.row;
        const text = amountField.text;
        root.close();
        state.recordPayment(cardRow, text);
    }

    maxWidth: 420

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("تسجيل دفعة", "Record payment")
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
            label: Tr.t("المبلغ", "Amount")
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
