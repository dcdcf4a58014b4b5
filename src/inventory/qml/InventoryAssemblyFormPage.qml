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
        if (form.canPickComponent())
            partPicker.openWith(0);
    }
    function pickFinalProduct() {
        productPicker.showRetailProductPicker(form.productId);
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
    component Figure: Rectangle {
        id: figure
        property string label
        property string value
        property color valueColor: Theme.text
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: figureColumn.implicitHeight + 20
        radius: Theme.fieldRadius + 2
        color: Theme.raised
        border.width: 1
        border.color: Theme.surfaceBorder
        ColumnLayout {
            id: figureColumn
            anchors.fill: parent
            anchors.margins: 10
            spacing: 2
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: figure.label
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: figure.value
                elide: Text.ElideRight
                color: figure.valueColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Black
            }
        }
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
                spacing: 14
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: 14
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
                        spacing: 10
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
                Rectangle {
                    id: productBox
                    objectName: "finalProductSelector"
                    Layout.fillWidth: true
                    implicitHeight: productRow.implicitHeight + 24
                    radius: Theme.fieldRadius + 4
                    color: form.hasProduct ? Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.08)
                         : productArea.containsMouse ? Theme.hover : Theme.fieldFill
                    border.width: form.hasProduct ? 1.6 : 1
                    border.color: form.hasProduct ? Theme.accent : Theme.surfaceBorder
                    activeFocusOnTab: true
                    Keys.onReturnPressed: root.pickFinalProduct()
                    Keys.onSpacePressed: root.pickFinalProduct()
                    MouseArea {
                        id: productArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.pickFinalProduct()
                    }
                    RowLayout {
                        id: productRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        AppIcon { name: "shopping-bag"; size: 22; color: Theme.accent }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                textFormat: Text.PlainText
                                objectName: "finalProductTitle"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: form.productTitle
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Bold
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "finalProductDetail"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: form.productDetail
                                wrapMode: Text.Wrap
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                            }
                        }
                        PillIconButton {
                            objectName: "clearProductButton"
                            visible: form.hasProduct
                            iconName: "x"
                            tint: Theme.textSecondary
                            tooltip: Tr.t("منتج جديد", "New product")
                            onClicked: form.clearFinalProduct()
                        }
                        AppIcon {
                            visible: !form.hasProduct
                            name: "chevron-left"
                            rotation: -90
                            size: 16
                            color: Theme.muted
                        }
                    }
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
                    spacing: 10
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
                    visible: form.componentCount === 0
                    Layout.fillWidth: true
                    icon: "box"
                    message: Tr.t("اختر قطع الغيار التي تدخل في التجميع", "Choose spare parts used in assembly")
                }
                Repeater {
                    model: form.componentRows
                    delegate: Rectangle {
                        id: tile
                        required property var modelData
                        required property int index
                        objectName: "componentTile" + tile.index
                        Layout.fillWidth: true
                        implicitHeight: tileRow.implicitHeight + 20
                        radius: Theme.fieldRadius + 4
                        color: Theme.raised
                        border.width: tile.modelData.isShort ? 1.6 : 1
                        border.color: tile.modelData.isShort ? Theme.danger : Theme.surfaceBorder
                        RowLayout {
                            id: tileRow
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 10
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.name
                                    elide: Text.ElideRight
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.Bold
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.costLine
                                    elide: Text.ElideRight
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "componentRequired" + tile.index
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.requiredText
                                    color: tile.modelData.isShort ? Theme.danger : Theme.success
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                    font.weight: Font.Bold
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: tile.modelData.lineCostText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                            PillIconButton {
                                objectName: "decreaseButton" + tile.index
                                iconName: "minus"
                                tint: Theme.textSecondary
                                tooltip: Tr.t("تقليل", "Decrease")
                                onClicked: form.changeComponentQuantity(tile.index, -1)
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "perUnit" + tile.index
                                Layout.minimumWidth: 28
                                horizontalAlignment: Text.AlignHCenter
                                text: tile.modelData.perUnit
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Black
                            }
                            PillIconButton {
                                objectName: "increaseButton" + tile.index
                                iconName: "plus"
                                tint: Theme.accent
                                tooltip: Tr.t("زيادة", "Increase")
                                onClicked: form.changeComponentQuantity(tile.index, 1)
                            }
                            PillIconButton {
                                objectName: "removeButton" + tile.index
                                iconName: "trash"
                                tint: Theme.danger
                                tooltip: Tr.t("حذف", "Remove")
                                onClicked: form.removeComponent(tile.index)
                            }
                        }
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
                    spacing: 10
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
                    spacing: 10
                    Figure { objectName: "componentsCostFigure"; label: Tr.t("تكلفة قطع الغيار", "Spare parts cost"); value: form.componentsCostText }
                    Figure { objectName: "unitCostFigure"; label: Tr.t("تكلفة القطعة", "Unit cost"); value: form.unitCostText }
                    Figure { objectName: "totalCostFigure"; label: Tr.t("إجمالي العملية", "Total cost"); value: form.totalCostText }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.showsProfit
                    spacing: 10
                    Figure {
                        objectName: "unitProfitFigure"
                        label: Tr.t("ربح القطعة", "Unit profit")
                        value: form.unitProfitText
                        valueColor: form.profitPositive ? Theme.success : Theme.danger
                    }
                    Figure {
                        objectName: "totalProfitFigure"
                        label: Tr.t("الربح الكلي", "Total profit")
                        value: form.totalProfitText
                        valueColor: form.profitPositive ? Theme.success : Theme.danger
                    }
                    Figure {
                        objectName: "marginFigure"
                        label: Tr.t("هامش الربح", "Profit margin")
                        value: form.marginText
                        valueColor: form.profitPositive ? Theme.success : Theme.danger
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
                    spacing: 10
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
        onPicked: (id) => form.addComponent(id)
    }
    RetailProductPicker {
        id: productPicker
        objectName: "productPicker"
        parent: Overlay.overlay
        onPicked: (id) => form.pickFinalProduct(id)
    }
}
