import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The delegates read the page's ids: unbound, as on the locations page.
// qmllint disable unqualified

// The spare parts' suppliers: the directory merged with the names on parts and purchases,
// most used first, each with its edit and delete dialogs.
AppPage {
    id: root
    objectName: "inventorySuppliersPage"
    // Pages pushed over the shell read right to left in every language but English.
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    InventorySuppliersPageState {
        id: page
        objectName: "pageState"
        operations: InventoryOps
    }

    function openDialog(name, phone) {
        editor.currentName = name;
        nameField.text = name;
        phoneField.text = phone;
        editor.open();
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        root.close();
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
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    onClicked: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("موردي قطع الغيار", "Spare suppliers")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    objectName: "addSupplierButton"
                    iconName: "plus"
                    active: true
                    tooltip: Tr.t("إضافة مورد", "Add supplier")
                    onClicked: root.openDialog("", "")
                }
            }
        }

        ListView {
            id: list
            objectName: "supplierList"
            Layout.fillWidth: true
            Layout.maximumWidth: 900
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingL
            topMargin: 20
            bottomMargin: 24
            leftMargin: 20
            rightMargin: 20
            model: page.suppliers
            header: Column {
                width: list.width - 40
                bottomPadding: 10
                spacing: Theme.spacingL
                SoftCard {
                    width: parent.width
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        AppIcon { name: "users"; size: 22; color: Theme.accent }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("تحكم ببيانات موردي قطع الغيار", "Manage spare-part suppliers data")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                        }
                    }
                }
                SoftCard {
                    objectName: "suppliersEmpty"
                    width: parent.width
                    visible: page.suppliers.length === 0
                    contentItem: ColumnLayout {
                        EmptyState {
                            Layout.fillWidth: true
                            icon: "users"
                            message: Tr.t("لا يوجد موردون محفوظون بعد", "No saved suppliers yet")
                        }
                        AppButton {
                            Layout.fillWidth: true
                            iconName: "plus"
                            text: Tr.t("إضافة مورد", "Add supplier")
                            onClicked: root.openDialog("", "")
                        }
                    }
                }
            }
            delegate: SoftCard {
                id: card
                required property var modelData
                width: list.width - 40
                contentItem: RowLayout {
                    spacing: Theme.spacingL
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Label {
                            textFormat: Text.PlainText
                            objectName: "supplierName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.name
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.Bold
                            color: Theme.titleText
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.phoneText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "supplierUsage"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.usageText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            color: Theme.muted
                        }
                    }
                    PillIconButton {
                        objectName: "editSupplierButton"
                        iconName: "pencil"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("تعديل", "Edit")
                        onClicked: root.openDialog(card.modelData.name, card.modelData.phone)
                    }
                    PillIconButton {
                        objectName: "deleteSupplierButton"
                        iconName: "trash"
                        tint: Theme.alert
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: {
                            deleteDialog.name = card.modelData.name;
                            deleteDialog.open();
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: editor
        objectName: "supplierDialog"
        property string currentName
        readonly property bool isAdd: currentName.length === 0
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, (parent ? parent.width : 480) - 40)
        modal: true
        padding: 22
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Theme.scrim }
        onOpened: nameField.input.forceActiveFocus()
        background: Rectangle { radius: 24; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        header: null
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXl
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: editor.isAdd ? Tr.t("إضافة مورد", "Add supplier") : Tr.t("تعديل المورد", "Edit supplier")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            LocationField {
                id: nameField
                objectName: "supplierNameField"
                Layout.fillWidth: true
                iconName: "users"
                placeholderText: Tr.t("اسم المورد", "Supplier name")
            }
            LocationField {
                id: phoneField
                objectName: "supplierPhoneField"
                Layout.fillWidth: true
                iconName: "message-circle"
                placeholderText: editor.isAdd ? Tr.t("رقم المورد (اختياري)", "Supplier phone (optional)") : Tr.t("رقم المورد", "Supplier phone")
                input.inputMethodHints: Qt.ImhDialableCharactersOnly
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Item { Layout.fillWidth: true }
                AppButton {
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: editor.reject()
                }
                AppButton {
                    objectName: "saveSupplierButton"
                    text: editor.isAdd ? Tr.t("إضافة", "Add") : Tr.t("حفظ", "Save")
                    onClicked: editor.accept()
                }
            }
        }
        onAccepted: {
            if (editor.isAdd)
                page.add(nameField.text, phoneField.text);
            else
                page.save(nameField.text, phoneField.text, editor.currentName);
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteSupplierDialog"
        property string name
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, (parent ? parent.width : 480) - 40)
        modal: true
        padding: 22
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Theme.scrim }
        background: Rectangle { radius: 24; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        header: null
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXl
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("حذف المورد", "Delete supplier")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: deleteDialog.visible ? (Tr.language, page.deleteQuestion(deleteDialog.name)) : ""
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Item { Layout.fillWidth: true }
                AppButton {
                    objectName: "cancelDeleteSupplierButton"
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: deleteDialog.reject()
                }
                AppButton {
                    objectName: "confirmDeleteSupplierButton"
                    tint: Theme.alert
                    iconName: "trash"
                    text: Tr.t("حذف", "Delete")
                    onClicked: deleteDialog.accept()
                }
            }
        }
        onAccepted: page.remove(deleteDialog.name)
    }
}
