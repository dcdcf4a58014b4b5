import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// qmllint disable unqualified

// Adds an external debt (debtId 0) or edits one: the creditor, phone, amount, title and
// notes; on an edit what is paid and remaining, the latest payments and "Delete debt".
// Closes only when the save or delete was stored.
AppPage {
    id: root
    objectName: "externalDebtFormPage"
    property double debtId: 0

    ExternalDebtFormState {
        id: form
        objectName: "externalDebtForm"
        operations: DebtOps
    }
    Component.onCompleted: {
        form.load(root.debtId);
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        if (form.save())
            root.close(true);
    }

    DeleteConfirmDialog { id: confirm; objectName: "confirmDeleteDebt"; iconName: "trash-can" }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, panel.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            width: Math.min(scroller.width - 40, 640)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXxl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                Label {
                    textFormat: Text.PlainText
                    objectName: "formHeading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: form.isEdit ? Tr.t("تعديل الدين الخارجي", "Edit external debt") : Tr.t("إضافة دين خارجي", "Add external debt")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: Tr.t("للمبالغ التي أعطاها المركز لشخص أو محل وتحتاج متابعة تسديد.",
                               "For amounts given by the workshop to a person or shop and need repayment follow-up.")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                }
                ExpenseField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: Tr.t("اسم الجهة", "Creditor name")
                    iconName: "user"
                    text: form.creditorName
                    onEdited: (text) => form.creditorName = text
                    onAccepted: phoneField.input.forceActiveFocus()
                }
                ExpenseField {
                    id: phoneField
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: Tr.t("الهاتف اختياري", "Phone optional")
                    iconName: "phone"
                    inputHints: Qt.ImhDialableCharactersOnly
                    text: form.creditorPhone
                    onEdited: (text) => form.creditorPhone = text
                    onAccepted: amountField.input.forceActiveFocus()
                }
                ExpenseField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: Tr.t("مبلغ الدين", "Debt amount")
                    iconName: "banknote"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.amountText
                    onEdited: (text) => form.amountText = text
                    onAccepted: titleField.input.forceActiveFocus()
                }
                ExpenseField {
                    id: titleField
                    objectName: "titleField"
                    Layout.fillWidth: true
                    label: Tr.t("عنوان اختياري", "Optional title")
                    iconName: "tag"
                    placeholderText: Tr.t("مثلاً: دين محل فلان", "Example: debt to shop")
                    text: form.debtTitle
                    onEdited: (text) => form.debtTitle = text
                    onAccepted: noteField.input.forceActiveFocus()
                }
                ExpenseField {
                    id: noteField
                    objectName: "noteField"
                    Layout.fillWidth: true
                    label: Tr.t("ملاحظات", "Notes")
                    iconName: "file-text"
                    text: form.note
                    onEdited: (text) => form.note = text
                    onAccepted: root.save()
                }
                RowLayout {
                    visible: form.isEdit
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    DebtAmountChip { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("المدفوع", "Paid"); value: form.paidText }
                    DebtAmountChip {
                        objectName: "remainingChip"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("المتبقي", "Remaining")
                        value: form.remainingText
                        tint: Theme.slate
                    }
                }
                Label {
                    visible: form.isEdit && form.latestPayments.length > 0
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("آخر الدفعات", "Latest payments")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                }
                Repeater {
                    model: form.isEdit ? form.latestPayments : []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.date
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: modelData.amount
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.Bold
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AppButton {
                        objectName: "cancelButton"
                        Layout.fillWidth: true
                        outlined: true
                        tint: Theme.textSecondary
                        text: Tr.t("إلغاء", "Cancel")
                        onClicked: root.close()
                    }
                    AppButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        tint: Theme.slate
                        iconName: "check"
                        text: Tr.t("حفظ", "Save")
                        enabled: !form.saving && !Workshop.status.isBusy
                        onClicked: root.save()
                    }
                }
                AppButton {
                    objectName: "deleteDebtButton"
                    visible: form.isEdit
                    Layout.fillWidth: true
                    outlined: true
                    tint: Theme.danger
                    iconName: "trash-can"
                    text: Tr.t("حذف الدين", "Delete debt")
                    onClicked: confirm.ask(Tr.t("حذف الدين الخارجي", "Delete external debt"),
                                           Tr.t("سيتم حذف الدين وكل الدفعات المسجلة عليه.",
                                                "This will delete the debt and all recorded payments."),
                                           () => { if (form.deleteDebt()) root.close(true); })
                }
            }
        }
    }
}
