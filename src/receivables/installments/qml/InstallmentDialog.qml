pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// "Create installment": what is financed (products or repairs, chosen in their pickers), the
// customer, the term, the interest and the live preview. "Save plan" is enabled only for a
// valid plan; the dialog closes once, 16 ms after the first close request, and only then is
// the plan created.
AppDialog {
    id: root
    objectName: "installmentDialog"
    property bool saveOnClose: false

    // Opens over the lists of this moment; without a source the notice is shown instead.
    function openDialog() {
        if (!form.open())
            return false;
        root.saveOnClose = false;
        root.open();
        return true;
    }
    function closeDialog(result) {
        if (!form.requestClose())
            return;
        root.saveOnClose = result;
        closeTimer.restart();
    }

    InstallmentDialogState {
        id: form
        objectName: "dialogState"
        operations: InstallmentOps
    }
    Timer {
        id: closeTimer
        objectName: "closeDialogTimer"
        interval: 16
        onTriggered: {
            if (!root.visible)
                return;
            root.close();
            if (root.saveOnClose)
                form.save();
        }
    }
    InstallmentProductsPicker {
        id: productsPicker
        picker: form.selection.productsPicker
        onApplied: form.selection.applyProductsPicker()
    }
    InstallmentRepairsPicker {
        id: repairsPicker
        picker: form.selection.repairsPicker
        onApplied: form.selection.applyRepairsPicker()
    }
    CustomerPickerSheet {
        id: customerPicker
        onPicked: (name, phone) => form.customer.takeSaved(name, phone)
    }

    maxWidth: 620
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 48)
    padding: 0
    // A press outside keeps the plan being typed; only Esc or the buttons close it.
    closePolicy: Popup.CloseOnEscape

    component Caption: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelLarge
        font.weight: Font.DemiBold
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        Label {
            Layout.fillWidth: true
            Layout.margins: 22
            Layout.bottomMargin: 10
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("إنشاء تقسيط", "Create installment")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: body
                width: scroller.width - 44
                x: 22
                spacing: Theme.spacingXl

                Caption { text: Tr.t("نوع التقسيط", "Installment type") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    InstallmentOptionButton {
                        objectName: "productSourceOption"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "box"
                        text: Tr.t("منتج", "Product")
                        selected: !form.repairSource
                        enabled: form.hasProducts
                        onClicked: form.chooseRepairSource(false)
                    }
                    InstallmentOptionButton {
                        objectName: "repairSourceOption"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "smartphone"
                        text: Tr.t("صيانة", "Repair")
                        selected: form.repairSource
                        enabled: form.hasRepairs
                        onClicked: form.chooseRepairSource(true)
                    }
                }

                AppButton {
                    objectName: "pickSourceButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "search"
                    text: form.selection.pickerButtonText
                    onClicked: {
                        if (form.repairSource) {
                            if (form.selection.openRepairsPicker())
                                repairsPicker.openPicker();
                        } else if (form.selection.openProductsPicker()) {
                            productsPicker.openPicker();
                        }
                    }
                }
                Rectangle {
                    objectName: "selectionSummary"
                    Layout.fillWidth: true
                    implicitHeight: summaryColumn.implicitHeight + 20
                    radius: Theme.radiusXl
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    ColumnLayout {
                        id: summaryColumn
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingS
                        Label {
                            textFormat: Text.PlainText
                            visible: !form.selection.hasAny
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: form.selection.emptyText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                        }
                        RowLayout {
                            visible: form.selection.hasAny
                            Layout.fillWidth: true
                            spacing: Theme.spacingM
                            AppIcon { name: form.repairSource ? "smartphone" : "box"; size: 18; color: Theme.accent }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "selectionHeading"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: form.selection.heading
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            PillIconButton {
                                objectName: "clearSelectionButton"
                                iconName: "x"
                                tint: Theme.textSecondary
                                tooltip: Tr.t("مسح الاختيار", "Clear selection")
                                onClicked: form.selection.clear()
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: form.selection.hasAny
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.selection.line
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            elide: Text.ElideRight
                        }
                        Repeater {
                            model: form.selection.hasAny ? form.selection.rows : []
                            delegate: RowLayout {
                                id: selectionRow
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: Theme.spacingM
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: selectionRow.modelData.name
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelLarge
                                    elide: Text.ElideRight
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: selectionRow.modelData.amountText
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelLarge
                                    font.weight: Font.Bold
                                }
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: form.selection.hasAny && text.length > 0
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.selection.moreText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                        }
                    }
                }

                ColumnLayout {
                    visible: !form.repairSource
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("عميل التقسيط", "Installment customer")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Black
                    }
                    Caption { text: Tr.t("اختر مصدر بيانات العميل قبل حفظ الخطة.", "Choose where the customer details come from.") }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingM
                        InstallmentOptionButton {
                            objectName: "savedCustomerOption"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            iconName: "users"
                            text: Tr.t("عميل مسجل", "Saved customer")
                            selected: form.customer.saved
                            onClicked: {
                                if (form.customer.canPickSaved())
                                    customerPicker.openOnWorkshopCustomers();
                            }
                        }
                        InstallmentOptionButton {
                            objectName: "manualCustomerOption"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            iconName: "edit-pen"
                            text: Tr.t("إدخال يدوي", "Manual entry")
                            selected: !form.customer.saved
                            onClicked: form.customer.chooseManualEntry()
                        }
                    }
                    Label {
                        id: hint
                        textFormat: Text.PlainText
                        objectName: "customerHint"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: form.customer.hint
                        color: form.customer.saved ? Theme.success : Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        Behavior on text {
                            SequentialAnimation {
                                NumberAnimation { target: hint; property: "opacity"; to: 0; duration: 80 }
                                PropertyAction {}
                                NumberAnimation { target: hint; property: "opacity"; to: 1; duration: 80 }
                            }
                        }
                    }
                }
                ExpenseField {
                    objectName: "customerNameField"
                    Layout.fillWidth: true
                    label: Tr.t("اسم العميل", "Customer name")
                    iconName: "user"
                    text: form.customer.name
                    onEdited: (text) => form.customer.name = text
                }
                ExpenseField {
                    objectName: "customerPhoneField"
                    Layout.fillWidth: true
                    label: Tr.t("رقم الهاتف اختياري", "Phone optional")
                    iconName: "smartphone"
                    inputHints: Qt.ImhDialableCharactersOnly
                    text: form.customer.phone
                    onEdited: (text) => form.customer.phone = text
                }
                ExpenseField {
                    objectName: "termField"
                    Layout.fillWidth: true
                    label: Tr.t("مدة التقسيط", "Term")
                    iconName: "calendar"
                    inputHints: Qt.ImhDigitsOnly
                    text: form.termText
                    error: form.termError
                    onEdited: (text) => form.termText = text
                }

                Caption { text: Tr.t("الفائدة", "Interest") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    InstallmentOptionButton {
                        objectName: "modeOption0"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "calendar"
                        text: Tr.t("بدون فائدة", "No interest")
                        selected: form.mode === 0
                        onClicked: form.chooseMode(0)
                    }
                    InstallmentOptionButton {
                        objectName: "modeOption1"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "ticket-percent"
                        text: Tr.t("فائدة نسبة", "Interest percent")
                        selected: form.mode === 1
                        onClicked: form.chooseMode(1)
                    }
                    InstallmentOptionButton {
                        objectName: "modeOption2"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "banknote"
                        text: Tr.t("فائدة إجمالية", "Total interest")
                        selected: form.mode === 2
                        onClicked: form.chooseMode(2)
                    }
                }
                ExpenseField {
                    objectName: "percentField"
                    visible: form.mode === 1
                    Layout.fillWidth: true
                    label: Tr.t("نسبة الفائدة %", "Interest percent %")
                    iconName: "ticket-percent"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    text: form.percentText
                    onEdited: (text) => form.percentText = form.formatMoneyInput(text)
                }
                ExpenseField {
                    objectName: "interestField"
                    visible: form.mode === 2
                    Layout.fillWidth: true
                    label: Tr.t("الفائدة الكلية", "Total interest")
                    iconName: "banknote"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.interestText
                    onEdited: (text) => form.interestText = form.formatMoneyInput(text)
                }

                Rectangle {
                    objectName: "previewBox"
                    Layout.fillWidth: true
                    implicitHeight: previewColumn.implicitHeight + 24
                    radius: Theme.radiusXl
                    color: Theme.alpha(Theme.success, 0.08)
                    border.width: 1
                    border.color: Theme.alpha(Theme.success, 0.3)
                    ColumnLayout {
                        id: previewColumn
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: Theme.spacingXs
                        Label {
                            objectName: "previewHint"
                            visible: !form.preview.hasDraft
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: Tr.t("اختر منتجاً أو صيانة بقيمة صالحة، ثم أدخل مدة وفائدة صحيحة.",
                                       "Choose a valid product or repair, then enter a valid term and interest.")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "previewAmount"
                            visible: form.preview.hasDraft
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.preview.amount
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Black
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "previewInterest"
                            visible: form.preview.hasDraft
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.preview.interest
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "previewTotal"
                            visible: form.preview.hasDraft
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.preview.total
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "previewMonthly"
                            visible: form.preview.hasDraft
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.preview.monthly
                            color: Theme.success
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.Bold
                        }
                    }
                }
                Item { Layout.preferredHeight: 4 }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 22
            Layout.topMargin: 12
            spacing: Theme.spacingL
            AppButton {
                objectName: "dialogCancelButton"
                Layout.fillWidth: true
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.closeDialog(false)
            }
            AppButton {
                objectName: "savePlanButton"
                Layout.fillWidth: true
                tint: Theme.success
                iconName: "check"
                text: Tr.t("حفظ الخطة", "Save plan")
                enabled: form.canSave && !form.closing
                onClicked: root.closeDialog(true)
            }
        }
    }
}
