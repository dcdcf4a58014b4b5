pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Inventory.Pickers
import Korvanta.Retail.Engine

// Composes an assembly: the final retail product, the spare parts with their quantity per
// produced unit, and the figures that follow every keystroke. The page closes only when the
// assembly was stored; otherwise every input stays for correction.
AppPage {
    id: root
    objectName: "inventoryAssemblyFormPage"
    property double assemblyId: 0

    InventoryAssemblyFormState {
        id: form
        objectName: "formState"
        operations: InventoryOps
        onSaved: root.close(true)
    }
    Component.onCompleted: form.load(root.assemblyId)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }
    function pickComponent() {
        if (form.components.canPickComponent())
            partPicker.openWith(0);
    }
    function pickFinalProduct() {
        productPicker.showRetailProductPicker(form.product.productId);
    }

    component Caption: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.titleText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.ExtraBold
    }

    Flickable {
        anchors.fill: parent
        contentHeight: card.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: card
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            width: Math.min(parent.width - 40, 760)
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
                        color: Theme.alpha(Theme.tracking, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "layers"; size: 22; color: Theme.tracking }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: form.editMode ? Tr.t("تعديل التجميع", "Edit assembly") : Tr.t("تجميع منتج", "Assemble product")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        color: Theme.titleText
                        elide: Text.ElideRight
                    }
                    PillIconButton {
                        objectName: "closeButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        onClicked: root.close()
                    }
                }
                Rectangle {
                    objectName: "cannotEditWarning"
                    visible: !form.canReverse
                    Layout.fillWidth: true
                    implicitHeight: warningRow.implicitHeight + 24
                    radius: Theme.fieldRadius + 4
                    color: Theme.alpha(Theme.danger, Theme.isDark ? 0.18 : 0.08)
                    border.width: 1
                    border.color: Theme.alpha(Theme.danger, 0.5)
                    RowLayout {
                        id: warningRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: Theme.spacingL
                        AppIcon { name: "warning"; size: 20; color: Theme.danger }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: Tr.t("لا يمكن تعديل هذا التجميع لأن كمية المنتج النهائي الحالية أقل من كمية العملية.",
                                       "This assembly cannot be edited because the current final product stock is lower than the assembly quantity.")
                            color: Theme.danger
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                        }
                    }
                }
                Caption { text: Tr.t("المنتج النهائي", "Final product") }
                AssemblyFinalProductBox {
                    id: productBox
                    Layout.fillWidth: true
                    formState: form
                    onPickRequested: root.pickFinalProduct()
                }
                LocationField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    iconName: "package"
                    label: Tr.t("اسم المنتج", "Product name")
                    text: form.finalName
                    error: form.nameError
                    onEdited: (text) => form.finalName = text
                    onAccepted: skuField.input.forceActiveFocus()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    LocationField {
                        id: skuField
                        objectName: "skuField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "barcode"
                        label: Tr.t("SKU", "SKU")
                        text: form.sku
                        onEdited: (text) => form.sku = text
                        onAccepted: categoryField.input.forceActiveFocus()
                    }
                    LocationField {
                        id: categoryField
                        objectName: "categoryField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "tag"
                        label: Tr.t("التصنيف", "Category")
                        text: form.category
                        onEdited: (text) => form.category = text
                        onAccepted: producedField.input.forceActiveFocus()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Caption { text: Tr.t("قطع الغيار المستخدمة", "Used spare parts") }
                    AppButton {
                        objectName: "addComponentButton"
                        outlined: true
                        iconName: "plus"
                        text: Tr.t("إضافة قطعة غيار", "Add spare")
                        onClicked: root.pickComponent()
                    }
                }
                EmptyState {
                    objectName: "componentsEmpty"
                    visible: form.components.componentCount === 0
                    Layout.fillWidth: true
                    icon: "box"
                    message: Tr.t("اختر قطع الغيار التي تدخل في التجميع", "Choose spare parts used in assembly")
                }
                Repeater {
                    model: form.components.componentRows
                    delegate: AssemblyComponentTile {
                        id: tile
                        Layout.fillWidth: true
                        onQuantityStepped: (delta) => form.components.changeComponentQuantity(tile.index, delta)
                        onRemoveRequested: form.components.removeComponent(tile.index)
                    }
                }
                Caption { text: Tr.t("الأرقام", "Numbers") }
                LocationField {
                    id: producedField
                    objectName: "producedField"
                    Layout.fillWidth: true
                    iconName: "hash"
                    label: Tr.t("كمية الإنتاج", "Produced quantity")
                    input.inputMethodHints: Qt.ImhDigitsOnly
                    text: form.producedText
                    error: form.producedError
                    onEdited: (text) => form.producedText = text
                    onAccepted: extraField.input.forceActiveFocus()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    LocationField {
                        id: extraField
                        objectName: "extraCostField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: "wallet"
                        label: Tr.t("تكلفة إضافية/قطعة", "Extra cost/unit")
                        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.extraCostText
                        error: form.extraCostError
                        onEdited: (text) => form.extraCostText = text
                        onAccepted: priceField.input.forceActiveFocus()
                    }
                    LocationField {
                        id: priceField
                        objectName: "sellPriceField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: Theme.moneyIcon
                        label: Tr.t("سعر بيع مقترح", "Suggested price")
                        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.sellPriceText
                        error: form.sellPriceError
                        onEdited: (text) => form.sellPriceText = text
                        onAccepted: noteField.forceActiveFocus()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AssemblyFigure { objectName: "componentsCostFigure"; label: Tr.t("تكلفة قطع الغيار", "Spare parts cost"); value: form.figures.componentsCostText }
                    AssemblyFigure { objectName: "unitCostFigure"; label: Tr.t("تكلفة القطعة", "Unit cost"); value: form.figures.unitCostText }
                    AssemblyFigure { objectName: "totalCostFigure"; label: Tr.t("إجمالي العملية", "Total cost"); value: form.figures.totalCostText }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.figures.showsProfit
                    spacing: Theme.spacingL
                    AssemblyFigure {
                        objectName: "unitProfitFigure"
                        label: Tr.t("ربح القطعة", "Unit profit")
                        value: form.figures.unitProfitText
                        valueColor: form.figures.profitPositive ? Theme.success : Theme.danger
                    }
                    AssemblyFigure {
                        objectName: "totalProfitFigure"
                        label: Tr.t("الربح الكلي", "Total profit")
                        value: form.figures.totalProfitText
                        valueColor: form.figures.profitPositive ? Theme.success : Theme.danger
                    }
                    AssemblyFigure {
                        objectName: "marginFigure"
                        label: Tr.t("هامش الربح", "Profit margin")
                        value: form.figures.marginText
                        valueColor: form.figures.profitPositive ? Theme.success : Theme.danger
                    }
                }
                TextArea {
                    id: noteField
                    objectName: "noteField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(implicitHeight, 64), 110)
                    placeholderText: Tr.t("ملاحظة", "Note")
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
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AppButton {
                        objectName: "cancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        tint: Theme.textSecondary
                        enabled: !form.saving
                        text: Tr.t("إلغاء", "Cancel")
                        onClicked: root.close()
                    }
                    AppButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        enabled: form.canSave
                        iconName: form.saving ? "refresh" : "check"
                        text: form.saving ? Tr.t("جار الحفظ", "Saving")
                                          : form.editMode ? Tr.t("حفظ التعديل", "Save edit") : Tr.t("حفظ التجميع", "Save assembly")
                        onClicked: root.save()
                    }
                }
            }
        }
    }

    InventoryPartPicker {
        id: partPicker
        objectName: "partPicker"
        parent: Overlay.overlay
        onPicked: (id) => form.components.addComponent(id)
    }
    RetailProductPicker {
        id: productPicker
        objectName: "productPicker"
        parent: Overlay.overlay
        onPicked: (id) => form.product.pickFinalProduct(id)
    }
}
