pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Inventory.Pickers

// Records a purchase from a supplier that restocks one spare part. The checks run when Save
// is pressed; the page closes only when the purchase was stored and otherwise keeps every input.
AppPage {
    id: root
    objectName: "inventoryPurchaseFormPage"
    property double initialItemId: 0

    InventoryPurchaseFormState {
        id: form
        objectName: "formState"
        operations: InventoryOps
        onSaved: root.close(true)
    }
    Component.onCompleted: form.load(root.initialItemId)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }
    function pickItem() {
        if (form.canPickItem())
            partPicker.openWith(form.selectedItemId);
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
                        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "cart-plus"; size: 22; color: Theme.accent }
                    }
                    Label {
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("تسجيل شراء من المورد", "Record Supplier Purchase")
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
                InventoryItemSelectorField {
                    objectName: "itemField"
                    Layout.fillWidth: true
                    enabled: form.hasItems
                    hasItem: form.hasItem
                    title: form.itemTitle
                    detail: form.itemDetail
                    error: form.itemError
                    onTapped: root.pickItem()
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
                        onAccepted: noteField.forceActiveFocus()
                    }
                }
                PartFormDateRow {
                    objectName: "dateRow"
                    caption: Tr.t("تاريخ الشراء", "Purchase date")
                    dateText: form.dateText
                    dateIso: form.dateIso
                    firstYear: form.firstYear
                    onPicked: (year, month, day) => form.pickDay(year, month, day)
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
                    iconName: form.saving ? "refresh" : "check"
                    text: form.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ عملية الشراء", "Save purchase")
                    onClicked: root.save()
                }
            }
        }
    }

    InventoryPartPicker {
        id: partPicker
        objectName: "partPicker"
        parent: Overlay.overlay
        onPicked: (id) => form.pickItem(id)
    }
}
