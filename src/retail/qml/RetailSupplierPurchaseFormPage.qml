pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Retail

// Records a supplier purchase that restocks one retail product. The checks run when Save is
// pressed; the page closes only when the purchase was stored and otherwise keeps every input.
AppPage {
    id: root
    objectName: "retailPurchaseFormPage"
    property double initialProductId: 0

    RetailPurchaseFormState {
        id: form
        objectName: "formState"
        operations: RetailOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        form.load(root.initialProductId);
        productField.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }
    function pickSupplier() {
        if (form.canPickSupplier())
            supplierSheet.open();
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
                        color: Theme.alpha(Theme.success, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "cart-plus"; size: 22; color: Theme.success }
                    }
                    Label {
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("تسجيل شراء", "Record Purchase")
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
                        Keys.onReturnPressed: root.close()
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXs
                    Label {
                        text: Tr.t("المنتج", "Product")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                    }
                    AppComboBox {
                        id: productField
                        objectName: "productField"
                        Layout.fillWidth: true
                        model: form.productChoices
                        textRole: "text"
                        valueRole: "id"
                        currentIndex: form.productIndex
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        implicitHeight: 48
                        // The list and the arrow in the theme's colours.
                        palette.dark: Theme.textSecondary
                        palette.window: Theme.card
                        palette.base: Theme.card
                        palette.text: Theme.text
                        palette.buttonText: Theme.text
                        palette.highlight: Theme.accent
                        palette.highlightedText: Theme.onColour
                        leftPadding: 14
                        rightPadding: 14
                        onActivated: (index) => form.pickProduct(productField.valueAt(index))
                        contentItem: Label {
                            textFormat: Text.PlainText
                            leftPadding: productField.mirrored ? productField.indicator.width + 6 : 0
                            rightPadding: productField.mirrored ? 0 : productField.indicator.width + 6
                            text: productField.displayText
                            font: productField.font
                            color: Theme.text
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            radius: Theme.fieldRadius
                            color: Theme.fieldFill
                            border.width: productField.activeFocus ? 1.6 : 1
                            border.color: productField.activeFocus ? Theme.accent : Theme.surfaceBorder
                        }
                        Keys.onReturnPressed: (event) => {
                            if (productField.popup.visible) {
                                event.accepted = false;
                                return;
                            }
                            supplierButton.forceActiveFocus();
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "productError"
                        visible: form.productError.length > 0
                        text: form.productError
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.alert
                    }
                }
                AppButton {
                    id: supplierButton
                    objectName: "savedSupplierButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "users"
                    text: Tr.t("اختيار مورد مسجل", "Choose saved supplier")
                    onClicked: root.pickSupplier()
                    Keys.onReturnPressed: root.pickSupplier()
                }
                LocationField {
                    id: supplierField
                    objectName: "supplierField"
                    Layout.fillWidth: true
                    iconName: "users"
                    label: Tr.t("اسم المورد", "Supplier name")
                    text: form.supplierName
                    error: form.supplierError
                    onEdited: (text) => form.supplierName = text
                    onAccepted: phoneField.input.forceActiveFocus()
                }
                LocationField {
                    id: phoneField
                    objectName: "supplierPhoneField"
                    Layout.fillWidth: true
                    iconName: "message-circle"
                    label: Tr.t("رقم المورد (اختياري)", "Supplier phone (optional)")
                    input.inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: form.supplierPhone
                    onEdited: (text) => form.supplierPhone = text
                    onAccepted: invoiceField.input.forceActiveFocus()
                }
                LocationField {
                    id: invoiceField
                    objectName: "invoiceField"
                    Layout.fillWidth: true
                    iconName: "file-text"
                    label: Tr.t("رقم الفاتورة (اختياري)", "Invoice no (optional)")
                    text: form.invoiceNo
                    onEdited: (text) => form.invoiceNo = text
                    onAccepted: quantityField.input.forceActiveFocus()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    LocationField {
                        id: quantityField
                        objectName: "quantityField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: "hash"
                        label: Tr.t("الكمية", "Quantity")
                        input.inputMethodHints: Qt.ImhDigitsOnly
                        text: form.quantityText
                        error: form.quantityError
                        onEdited: (text) => form.quantityText = text
                        onAccepted: costField.input.forceActiveFocus()
                    }
                    LocationField {
                        id: costField
                        objectName: "unitCostField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: "wallet"
                        label: Tr.t("تكلفة الوحدة", "Unit cost")
                        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.unitCostText
                        error: form.unitCostError
                        onEdited: (text) => form.unitCostText = text
                        onAccepted: dateRow.forceActiveFocus()
                    }
                }
                PartFormDateRow {
                    id: dateRow
                    objectName: "dateRow"
                    caption: Tr.t("تاريخ الشراء", "Purchase date")
                    dateText: form.dateText
                    dateIso: form.dateIso
                    firstYear: form.firstYear
                    onPicked: (year, month, day) => form.pickDay(year, month, day)
                    KeyNavigation.tab: noteField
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
                    KeyNavigation.tab: saveButton
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: noteField.activeFocus ? 1.6 : 1
                        border.color: noteField.activeFocus ? Theme.accent : Theme.surfaceBorder
                    }
                }
                AppButton {
                    id: saveButton
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    enabled: !form.saving
                    iconName: form.saving ? "refresh" : "check"
                    text: form.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ عملية الشراء", "Save purchase")
                    onClicked: root.save()
                    Keys.onReturnPressed: root.save()
                }
            }
        }
    }

    // The saved suppliers, most used first; a row fills the supplier fields.
    Popup {
        id: supplierSheet
        objectName: "savedSupplierSheet"
        parent: Overlay.overlay
        readonly property real windowWidth: parent ? parent.width : 1024
        readonly property real windowHeight: parent ? parent.height : 768
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: Math.min(620, windowWidth)
        height: Math.min(Math.round(windowHeight * 0.7), supplierList.contentHeight + 120)
        x: Math.round((windowWidth - width) / 2)
        y: windowHeight - height
        padding: 0
        font.family: Theme.fontFamily
        onOpened: {
            supplierList.currentIndex = 0;
            supplierList.forceActiveFocus();
        }
        // The keyboard carries on in the form: Esc there closes the page.
        onClosed: supplierField.input.forceActiveFocus()
        background: Rectangle { radius: Theme.cardRadius; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingL
            SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("اختيار مورد مسجل", "Choose saved supplier")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            ListView {
                id: supplierList
                objectName: "savedSupplierList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.bottomMargin: 14
                clip: true
                spacing: Theme.spacingS
                keyNavigationEnabled: true
                model: form.suppliers
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "savedSupplierRow"
                    width: ListView.view ? ListView.view.width : 0
                    highlighted: ListView.isCurrentItem
                    onClicked: {
                        form.pickSupplier(row.index);
                        supplierSheet.close();
                    }
                    Keys.onReturnPressed: row.clicked()
                    background: Rectangle {
                        radius: Theme.radiusXl
                        color: row.hovered ? Theme.hover : Theme.raised
                        border.width: row.highlighted ? 2 : 1
                        border.color: row.highlighted ? Theme.accent : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingXl
                        AppIcon { name: "user"; size: 18; color: Theme.accent }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: row.modelData.name
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: Theme.text
                                elide: Text.ElideRight
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: row.modelData.phoneText
                                font.pixelSize: Theme.bodySmall
                                color: Theme.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: String(row.modelData.usageCount)
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.Bold
                            color: Theme.muted
                        }
                    }
                }
                Keys.onReturnPressed: {
                    form.pickSupplier(supplierList.currentIndex);
                    supplierSheet.close();
                }
            }
        }
    }
}
