import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The delegates read the page's ids; Qt 6.4 builds a bound delegate only when every id it
// reads is passed in, so the file stays unbound and the unqualified-access check is off.
// qmllint disable unqualified

// Adds an expense (expenseId 0) or edits one. Closes only when the save was stored; a
// refused save keeps everything as typed.
AppPage {
    id: root
    objectName: "expenseFormPage"
    property double expenseId: 0

    ExpenseFormState {
        id: form
        objectName: "expenseForm"
        operations: ExpenseOps
        onSaved: root.close(true)
        onRefused: firstError.reveal()
    }
    Component.onCompleted: {
        form.load(root.expenseId);
        amountField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }

    FirstErrorFocus {
        id: firstError
        scrollView: scroller
        content: panel
    }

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
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.caution, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "wallet"; size: 22; color: Theme.caution }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "formHeading"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: form.heading
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                }
                ExpenseField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: Tr.t("المبلغ", "Amount")
                    iconName: "banknote"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.amountText
                    error: form.amountError
                    onEdited: (text) => form.amountText = text
                    onAccepted: titleField.input.forceActiveFocus()
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("القسم", "Category")
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.DemiBold
                }
                Flow {
                    objectName: "categoryChoices"
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Repeater {
                        model: form.categories
                        delegate: ExpenseCategoryChip {
                            required property var modelData
                            objectName: "categoryChoice"
                            label: modelData.name
                            iconName: "folder"
                            selected: modelData.selected
                            onClicked: form.chooseCategory(modelData.categoryId)
                        }
                    }
                }
                ExpenseField {
                    id: titleField
                    objectName: "titleField"
                    Layout.fillWidth: true
                    label: Tr.t("عنوان اختياري", "Optional title")
                    iconName: "tag"
                    placeholderText: form.titleHint
                    text: form.title
                    onEdited: (text) => form.title = text
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("التكرار", "Recurrence")
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.DemiBold
                }
                Flow {
                    objectName: "unitChoices"
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Repeater {
                        model: form.schedule.unitChoices
                        delegate: ExpenseCategoryChip {
                            required property var modelData
                            objectName: "unitChoice" + modelData.unit
                            label: modelData.label
                            iconName: modelData.icon
                            selected: modelData.selected
                            onClicked: form.schedule.chooseUnit(modelData.unit)
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: form.schedule.showsTimes
                    spacing: Theme.spacingS
                    ExpenseField {
                        id: timesField
                        objectName: "timesField"
                        Layout.fillWidth: true
                        label: form.schedule.timesLabel
                        iconName: "repeat"
                        inputHints: Qt.ImhDigitsOnly
                        text: form.schedule.timesText
                        error: form.schedule.timesError
                        onEdited: (text) => form.schedule.timesText = text
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "timesHint"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: form.schedule.timesHint
                        color: Theme.figureLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        wrapMode: Text.Wrap
                    }
                }
                AppButton {
                    objectName: "dueDateButton"
                    Layout.fillWidth: true
                    outlined: true
                    tint: Theme.caution
                    iconName: "calendar"
                    text: form.schedule.dueDateText
                    onClicked: datePicker.openOn(form.schedule.dueDateIso)
                }
                SwitchRow {
                    objectName: "activeSwitch"
                    Layout.fillWidth: true
                    title: Tr.t("مصروف فعّال", "Active expense")
                    checked: form.isActive
                    onToggled: (on) => form.isActive = on
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("ملاحظات", "Notes")
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.DemiBold
                    }
                    TextArea {
                        id: noteField
                        objectName: "noteField"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 64
                        Layout.maximumHeight: 96
                        wrapMode: TextEdit.Wrap
                        text: form.note
                        onTextChanged: if (text !== form.note) form.note = text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.text
                        horizontalAlignment: Text.AlignLeft
                        leftPadding: noteField.LayoutMirroring.enabled ? 14 : 44
                        rightPadding: noteField.LayoutMirroring.enabled ? 44 : 14
                        topPadding: 12
                        bottomPadding: 12
                        background: Rectangle {
                            radius: Theme.fieldRadius
                            color: Theme.fieldFill
                            border.width: noteField.activeFocus ? 1.6 : 1
                            border.color: noteField.activeFocus ? Theme.caution : Theme.surfaceBorder
                        }
                        AppIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.top: parent.top
                            anchors.topMargin: 12
                            name: "file-text"
                            size: 18
                            color: noteField.activeFocus ? Theme.caution : Theme.muted
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AppButton {
                        objectName: "cancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        tint: Theme.textSecondary
                        text: Tr.t("إلغاء", "Cancel")
                        onClicked: root.close()
                    }
                    AppButton {
                        objectName: "saveExpenseButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        tint: Theme.caution
                        iconName: "check"
                        enabled: !form.isSaving
                        text: Tr.t("حفظ", "Save")
                        onClicked: root.save()
                    }
                }
            }
        }
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (year, month, day) => form.schedule.setDueDate(year, month, day)
    }
}
