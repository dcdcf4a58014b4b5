import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// Adds an expense category (categoryId 0) or edits one; closes only when the save was stored.
AppPage {
    id: root
    objectName: "expenseCategoryFormPage"
    property double categoryId: 0

    ExpenseCategoryFormState {
        id: form
        objectName: "categoryForm"
        operations: ExpenseOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        form.load(root.categoryId);
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, panel.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        SoftCard {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            width: Math.min(scroller.width - 40, 560)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXxl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                Label {
                    textFormat: Text.PlainText
                    objectName: "categoryFormHeading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: form.isEdit ? Tr.t("تعديل قسم المصروف", "Edit expense category")
                                      : Tr.t("إضافة قسم مصروف", "Add expense category")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }
                ExpenseField {
                    id: nameField
                    objectName: "categoryNameField"
                    Layout.fillWidth: true
                    label: Tr.t("اسم القسم", "Category name")
                    iconName: "folder"
                    text: form.name
                    onEdited: (text) => form.name = text
                    onAccepted: noteField.forceActiveFocus()
                }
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
                    objectName: "categoryNoteField"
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
                    padding: 12
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: noteField.activeFocus ? 1.6 : 1
                        border.color: noteField.activeFocus ? Theme.caution : Theme.surfaceBorder
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AppButton {
                        objectName: "categoryCancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        tint: Theme.textSecondary
                        text: Tr.t("إلغاء", "Cancel")
                        onClicked: root.close()
                    }
                    AppButton {
                        objectName: "saveCategoryButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        tint: Theme.caution
                        iconName: "check"
                        enabled: !form.isSaving
                        text: Tr.t("حفظ", "Save")
                        onClicked: { root.forceActiveFocus(); form.save(); }
                    }
                }
            }
        }
    }
}
