import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// Adds a customer, or edits one (editing, with the customer's stored name and phone). Closes
// with true only when the save was stored; a refused save keeps everything as typed.
AppPage {
    id: root
    objectName: "customerFormPage"
    property bool editing: false
    property double customerId: 0
    property string customerName
    property string customerPhone

    CustomerFormState {
        id: form
        objectName: "customerForm"
        operations: CustomerOps
        onSaved: root.close(true)
        onRefused: firstError.reveal()
    }
    FirstErrorFocus {
        id: firstError
        scrollView: scroller
        content: content
    }
    Component.onCompleted: {
        if (root.editing)
            form.loadCustomer(root.customerName, root.customerPhone);
        else
            form.loadNew();
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        if (form.busy)
            return;
        form.name = nameField.text;
        form.phone = phoneField.text;
        form.save();
    }

    component Hint: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        color: Theme.textSecondary
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingXl
                PillIconButton {
                    objectName: "backButton"
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close")
                    Accessible.name: tooltip
                    onClicked: root.close()
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: form.isEdit ? Tr.t("تعديل العميل", "Edit Customer") : Tr.t("إضافة عميل", "Add Customer")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "formScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                width: Math.min(960, scroller.width - 40)
                x: (scroller.width - width) / 2
                y: 24
                spacing: Theme.spacingXxxl

                GridLayout {
                    id: cards
                    Layout.fillWidth: true
                    readonly property bool wide: content.width >= 860
                    columns: cards.wide ? 2 : 1
                    columnSpacing: Theme.spacingXxxl
                    rowSpacing: Theme.spacingXxxl

                    SoftCard {
                        objectName: "fieldsCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        Layout.alignment: Qt.AlignTop
                        padding: 20
                        contentItem: ColumnLayout {
                            spacing: Theme.spacingXxl
                            ExpenseField {
                                id: nameField
                                objectName: "nameField"
                                Layout.fillWidth: true
                                label: Tr.t("اسم العميل", "Customer name")
                                iconName: "user"
                                text: form.name
                                error: form.nameError
                                onEdited: (text) => form.name = text
                                onAccepted: phoneField.input.forceActiveFocus()
                                KeyNavigation.tab: phoneField.input
                            }
                            ExpenseField {
                                id: phoneField
                                objectName: "phoneField"
                                Layout.fillWidth: true
                                label: Tr.t("رقم الهاتف", "Phone number")
                                iconName: "phone"
                                inputHints: Qt.ImhDialableCharactersOnly
                                text: form.phone
                                error: form.phoneError
                                onEdited: (text) => form.phone = text
                                onAccepted: root.save()
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: hint.implicitHeight + 20
                                radius: Theme.radiusL
                                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.14 : 0.08)
                                Hint {
                                    id: hint
                                    objectName: "saveHint"
                                    anchors.fill: parent
                                    anchors.margins: 10
                                    text: form.isEdit
                                          ? Tr.t("عند تعديل رقم الهاتف سيتم تحديث الأجهزة المرتبطة بهذا العميل تلقائياً",
                                                 "Changing phone updates all linked devices automatically")
                                          : Tr.t("إذا كان الرقم موجوداً مسبقاً، سيتم تحديث الاسم تلقائياً",
                                                 "If phone already exists, customer name will be updated")
                                }
                            }
                        }
                    }

                    SoftCard {
                        objectName: "notesCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        Layout.alignment: Qt.AlignTop
                        padding: 20
                        contentItem: ColumnLayout {
                            spacing: Theme.spacingL
                            RowLayout {
                                spacing: Theme.spacingM
                                AppIcon { name: "help-circle"; size: 18; color: Theme.sky }
                                Label {
                                    text: Tr.t("ملاحظات سريعة", "Quick Notes")
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.Bold
                                    color: Theme.titleText
                                }
                            }
                            Hint {
                                text: Tr.t("أدخل الاسم ورقم الهاتف بدقة لتسهيل البحث والطباعة والتقارير لاحقاً.",
                                           "Use accurate name and phone to improve search, printing, and reports.")
                            }
                            Hint {
                                text: Tr.t("يمكنك تعديل بيانات العميل لاحقاً من صفحة العميل مباشرة.",
                                           "You can edit customer details later from customer details page.")
                            }
                        }
                    }
                }

                ActionButton {
                    objectName: "saveButton"
                    Layout.alignment: Qt.AlignRight
                    Layout.preferredWidth: 280
                    enabled: !form.busy
                    iconName: form.busy ? "" : "check"
                    text: form.busy ? Tr.t("جارٍ الحفظ...", "Saving...")
                                    : form.isEdit ? Tr.t("حفظ التعديلات", "Save Changes") : Tr.t("حفظ العميل", "Save Customer")
                    onClicked: root.save()
                    Keys.onReturnPressed: root.save()
                    Spinner { anchors.verticalCenter: parent.verticalCenter; x: 16; visible: form.busy; size: 16; color: Theme.textOnAccent }
                }
            }
        }
    }
}
