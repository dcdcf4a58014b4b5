import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail
import Korvanta.Retail.Engine

// Adds a retail product (productId 0) or edits one. Enter moves from field to field; the SKU
// field takes a scanner's burst. A code another item already carries is asked about first.
AppPage {
    id: root
    objectName: "retailProductFormPage"
    required property double productId

    RetailProductFormState {
        id: form
        objectName: "formState"
        operations: RetailOps
        onSaved: root.close(true)
        onRefused: firstError.reveal()
        onCodeConflict: (question) => {
            conflictDialog.question = question;
            conflictDialog.open();
        }
    }
    Component.onCompleted: {
        form.load(root.productId);
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: root.close()

    FirstErrorFocus {
        id: firstError
        scrollView: scroll
        content: column
    }

    Flickable {
        id: scroll
        objectName: "formScroll"
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 40, 760)
            x: (parent.width - width) / 2
            y: 20
            spacing: Theme.spacingXxl

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: Theme.radiusXl
                    color: Theme.alpha(Theme.accent, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "box"; size: 21; color: Theme.accent }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "formTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: form.isEdit ? Tr.t("تعديل منتج", "Edit product") : Tr.t("إضافة منتج", "Add product")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    objectName: "closeButton"
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close") + " (Esc)"
                    onClicked: root.close()
                }
            }

            SoftCard {
                Layout.fillWidth: true
                padding: 18
                contentItem: ColumnLayout {
                    spacing: Theme.spacingXl
                    CashierField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: Tr.t("اسم المنتج", "Product name")
                        iconName: "package"
                        text: form.name
                        error: form.nameError
                        onEdited: (text) => form.name = text
                    }
                    ProductCodeScannerField {
                        objectName: "skuField"
                        Layout.fillWidth: true
                        label: Tr.t("SKU / باركود المنتج", "SKU / Product barcode")
                        hint: Tr.t("اضغط زر الكيبورد ثم اقرأ الباركود", "Focus, then scan the barcode")
                        text: form.sku
                        onEdited: (text) => form.sku = text
                    }

                    CashierSegments {
                        objectName: "categoryMode"
                        Layout.fillWidth: true
                        implicitHeight: 42
                        visible: form.category.saved.length > 0
                        segments: [{title: Tr.t("تصنيف مسجل", "Saved category"), icon: "tag", count: -1},
                                   {title: Tr.t("تصنيف جديد", "New category"), icon: "plus", count: -1}]
                        currentIndex: form.category.useSaved ? 0 : 1
                        onChosen: (index) => form.category.useSaved = index === 0
                    }
                    AppComboBox {
                        id: savedCategoryBox
                        objectName: "savedCategoryBox"
                        Layout.fillWidth: true
                        visible: form.category.saved.length > 0 && form.category.useSaved
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        implicitHeight: 48
                        // The field, its list and its arrow in the theme's colours.
                        palette.dark: Theme.textSecondary
                        palette.window: Theme.card
                        palette.base: Theme.card
                        palette.text: Theme.text
                        palette.buttonText: Theme.text
                        palette.highlight: Theme.accent
                        palette.highlightedText: Theme.onColour
                        background: Rectangle {
                            radius: Theme.fieldRadius
                            color: Theme.fieldFill
                            border.width: savedCategoryBox.activeFocus ? 1.6 : 1
                            border.color: savedCategoryBox.activeFocus ? Theme.accent : Theme.surfaceBorder
                        }
                        model: form.category.choices
                        currentIndex: form.category.selectedIndex
                        onActivated: (index) => form.category.selectedIndex = index
                        Accessible.name: Tr.t("اختيار تصنيف مسجل", "Choose saved category")
                    }
                    CashierField {
                        objectName: "categoryField"
                        Layout.fillWidth: true
                        visible: form.category.saved.length === 0 || !form.category.useSaved
                        label: form.category.saved.length === 0 ? Tr.t("التصنيف (اختياري)", "Category (optional)")
                                                                 : Tr.t("تصنيف جديد (اختياري)", "New category (optional)")
                        iconName: "tag"
                        text: form.category.text
                        onEdited: (text) => form.category.text = text
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: form.category.saved.length > 0
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("عدد التصنيفات المسجلة: ", "Saved categories: ") + form.category.saved.length
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.muted
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXl
                        CashierField {
                            objectName: "quantityField"
                            Layout.fillWidth: true
                            label: Tr.t("الكمية الحالية", "Current quantity")
                            iconName: "layers"
                            input.inputMethodHints: Qt.ImhDigitsOnly
                            text: form.quantity
                            error: form.quantityError
                            onEdited: (text) => form.quantity = text
                        }
                        CashierField {
                            objectName: "minQuantityField"
                            Layout.fillWidth: true
                            label: Tr.t("حد التنبيه", "Low-stock threshold")
                            iconName: "bell"
                            input.inputMethodHints: Qt.ImhDigitsOnly
                            text: form.minQuantity
                            error: form.minQuantityError
                            onEdited: (text) => form.minQuantity = text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXl
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXs
                            CashierField {
                                objectName: "costField"
                                Layout.fillWidth: true
                                label: Tr.t("تكلفة الوحدة", "Unit cost")
                                iconName: "wallet"
                                input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                                money: true
                                text: form.cost
                                error: form.costError
                                onEdited: (text) => form.cost = text
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXs
                            CashierField {
                                objectName: "sellField"
                                Layout.fillWidth: true
                                label: Tr.t("سعر البيع", "Sell price")
                                iconName: Theme.moneyIcon
                                input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                                money: true
                                text: form.sell
                                error: form.sellError
                                onEdited: (text) => form.sell = text
                            }
                        }
                    }
                    CashierField {
                        objectName: "noteField"
                        Layout.fillWidth: true
                        label: Tr.t("ملاحظات (اختياري)", "Notes (optional)")
                        iconName: "file-text"
                        text: form.note
                        onEdited: (text) => form.note = text
                    }
                }
            }

            AppButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                iconName: "check"
                enabled: !form.saving
                text: form.isEdit ? Tr.t("حفظ التعديلات", "Save changes") : Tr.t("إضافة المنتج", "Add product")
                onClicked: form.save()
            }
        }
    }

    Dialog {
        id: conflictDialog
        objectName: "codeConflictDialog"
        property string question
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(460, (parent ? parent.width : 480) - 40)
        modal: true
        padding: 22
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Theme.scrim }
        background: Rectangle { radius: 24; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        header: null
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("باركود مكرر", "Barcode already used")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                objectName: "codeConflictQuestion"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: conflictDialog.question
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Item { Layout.fillWidth: true }
                AppButton {
                    objectName: "conflictCancelButton"
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: conflictDialog.reject()
                }
                AppButton {
                    objectName: "conflictSaveButton"
                    tint: Theme.caution
                    text: Tr.t("حفظ رغم ذلك", "Save anyway")
                    onClicked: { conflictDialog.accept(); form.saveConfirmed(); }
                }
            }
        }
    }
}
