pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// Adds a spare part (itemId 0) or edits one. The checks run when Save is pressed; the page
// closes only when the part was stored and otherwise keeps every input.
AppPage {
    id: root
    objectName: "inventoryItemFormPage"
    property double itemId: 0
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    InventoryItemFormState {
        id: form
        objectName: "formState"
        operations: InventoryOps
        onSaved: root.close(true)
        onRefused: firstError.reveal()
    }
    Component.onCompleted: {
        form.load(root.itemId);
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }
    function pickSupplier() {
        if (form.supplier.knownSuppliers.length === 0) {
            Navigator.showSnack(Tr.t("تنبيه", "Notice"), Tr.t("لا يوجد موردون مسجلون بعد", "No saved suppliers yet"), false);
            return;
        }
        supplierPicker.open();
    }

    FirstErrorFocus {
        id: firstError
        scrollView: scroll
        content: card
    }

    Flickable {
        id: scroll
        objectName: "formScroll"
        anchors.fill: parent
        clip: true
        contentHeight: card.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: card
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            width: Math.min(parent.width - 40, 680)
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
                        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "box"; size: 22; color: Theme.accent }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: form.isEdit ? Tr.t("تعديل مادة مخزون", "Edit Inventory Item") : Tr.t("إضافة مادة مخزون", "Add Inventory Item")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                    PillIconButton {
                        objectName: "closeButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        onClicked: root.close()
                    }
                }
                LocationField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    iconName: "package"
                    // Each field says what it holds above it, filled or not.
                    label: Tr.t("اسم القطعة", "Item name")
                    text: form.name
                    error: form.nameError
                    onEdited: (text) => form.name = text
                    onAccepted: skuField.input.forceActiveFocus()
                }
                ProductCodeField {
                    id: skuField
                    objectName: "skuField"
                    Layout.fillWidth: true
                    label: Tr.t("SKU / باركود القطعة", "SKU / Item barcode")
                    hint: Tr.t("اضغط زر الكيبورد ثم اقرأ الباركود", "Focus, then scan the barcode")
                    text: form.sku
                    onEdited: (text) => form.sku = text
                    onScanned: (code) => { form.sku = code; categoryField.input.forceActiveFocus(); }
                }
                // Saved or new category, when any category is known.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    visible: form.categoryField.offeredCategories.length > 0
                    RowLayout {
                        spacing: Theme.spacingS
                        Repeater {
                            model: [Tr.t("تصنيف مسجل", "Saved category"), Tr.t("تصنيف جديد", "New category")]
                            delegate: AppButton {
                                required property string modelData
                                required property int index
                                objectName: "categoryMode" + index
                                outlined: (index === 0) !== form.categoryField.useSavedCategory
                                text: modelData
                                onClicked: form.categoryField.useSavedCategory = index === 0
                            }
                        }
                    }
                    AppComboBox {
                        id: savedCategory
                        objectName: "savedCategoryBox"
                        Layout.fillWidth: true
                        visible: form.categoryField.useSavedCategory
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        model: {
                            const names = [Tr.t("بدون تصنيف", "No category")];
                            for (let i = 0; i < form.categoryField.offeredCategories.length; ++i)
                                names.push(form.categoryField.offeredCategories[i]);
                            return names;
                        }
                        currentIndex: form.categoryField.savedCategoryIndex
                        onActivated: (index) => form.categoryField.savedCategoryIndex = index
                        Accessible.name: Tr.t("اختيار تصنيف مسجل", "Choose saved category")
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("عدد التصنيفات المسجلة: ", "Saved categories: ") + form.categoryField.offeredCategories.length
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        color: Theme.muted
                    }
                }
                LocationField {
                    id: categoryField
                    objectName: "categoryField"
                    Layout.fillWidth: true
                    visible: !form.categoryField.useSavedCategory
                    iconName: "tag"
                    placeholderText: form.categoryField.offeredCategories.length > 0 ? Tr.t("تصنيف جديد (اختياري)", "New category (optional)")
                                                                       : Tr.t("التصنيف (اختياري)", "Category (optional)")
                    text: form.categoryField.category
                    onEdited: (text) => form.categoryField.category = text
                    onAccepted: supplierField.input.forceActiveFocus()
                }
                AppButton {
                    objectName: "chooseSupplierButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "users"
                    text: Tr.t("اختيار مورد مسجل", "Choose saved supplier")
                    onClicked: root.pickSupplier()
                }
                LocationField {
                    id: supplierField
                    objectName: "supplierField"
                    Layout.fillWidth: true
                    iconName: "users"
                    label: Tr.t("اسم المورد", "Supplier name")
                    text: form.supplier.supplierName
                    error: form.supplier.supplierError
                    onEdited: (text) => form.supplier.supplierName = text
                    onAccepted: phoneField.input.forceActiveFocus()
                }
                LocationField {
                    id: phoneField
                    objectName: "supplierPhoneField"
                    Layout.fillWidth: true
                    iconName: "message-circle"
                    label: Tr.t("رقم المورد (اختياري)", "Supplier phone (optional)")
                    input.inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: form.supplier.supplierPhone
                    onEdited: (text) => form.supplier.supplierPhone = text
                    onAccepted: quantityField.input.forceActiveFocus()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    LocationField {
                        id: quantityField
                        objectName: "quantityField"
                        Layout.fillWidth: true
                        iconName: "hash"
                        label: Tr.t("الكمية الحالية", "Current quantity")
                        input.inputMethodHints: Qt.ImhDigitsOnly
                        text: form.quantityText
                        error: form.quantityError
                        onEdited: (text) => form.quantityText = text
                        onAccepted: minField.input.forceActiveFocus()
                    }
                    LocationField {
                        id: minField
                        objectName: "minQuantityField"
                        Layout.fillWidth: true
                        iconName: "warning"
                        label: Tr.t("حد التنبيه", "Low-stock threshold")
                        input.inputMethodHints: Qt.ImhDigitsOnly
                        text: form.minQuantityText
                        error: form.minQuantityError
                        onEdited: (text) => form.minQuantityText = text
                        onAccepted: costField.input.forceActiveFocus()
                    }
                }
                LocationField {
                    id: costField
                    objectName: "unitCostField"
                    Layout.fillWidth: true
                    iconName: "wallet"
                    label: Tr.t("تكلفة الوحدة", "Unit cost")
                    input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.unitCostText
                    error: form.unitCostError
                    onEdited: (text) => form.unitCostText = text
                    onAccepted: noteField.forceActiveFocus()
                }
                TextArea {
                    id: noteField
                    objectName: "noteField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(implicitHeight, 64), 110)
                    placeholderText: Tr.t("ملاحظات (اختياري)", "Notes (optional)")
                    placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                    text: form.note
                    onTextChanged: if (text !== form.note) form.note = text
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    color: Theme.text
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: noteField.activeFocus ? 1.6 : 1
                        border.color: noteField.activeFocus ? Theme.accent : Theme.surfaceBorder
                    }
                }
                AppButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    enabled: !form.saving
                    iconName: "check"
                    text: form.isEdit ? Tr.t("حفظ التعديلات", "Save Changes") : Tr.t("إضافة للمخزون", "Add to Inventory")
                    onClicked: root.save()
                }
            }
        }
    }

    Popup {
        id: supplierPicker
        objectName: "supplierPicker"
        parent: Overlay.overlay
        modal: true
        focus: true
        width: Math.min(520, (parent ? parent.width : 520) - 24)
        height: Math.min(implicitHeight, (parent ? parent.height : 600) * 0.8)
        x: ((parent ? parent.width : width) - width) / 2
        y: (parent ? parent.height : height) - height
        padding: 16
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Theme.scrim }
        background: Rectangle { color: Theme.card; radius: 24; border.width: 1; border.color: Theme.cardBorder }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingM
            SheetHandle { Layout.alignment: Qt.AlignHCenter }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("اختيار مورد مسجل", "Choose saved supplier")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            ListView {
                id: suppliers
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.min(contentHeight, 420)
                clip: true
                model: form.supplier.knownSuppliers
                delegate: ItemDelegate {
                    id: supplierRow
                    required property var modelData
                    required property int index
                    width: suppliers.width
                    onClicked: {
                        supplierPicker.close();
                        form.supplier.chooseSupplier(supplierRow.index);
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: supplierRow.modelData.name
                                elide: Text.ElideRight
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: supplierRow.modelData.phoneText
                                font.pixelSize: Theme.bodySmall
                                color: Theme.textSecondary
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: String(supplierRow.modelData.usageCount)
                            font.pixelSize: Theme.labelMedium
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
