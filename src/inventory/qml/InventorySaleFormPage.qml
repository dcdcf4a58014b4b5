pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Inventory.Pickers

// Sells a spare part from stock to a buyer, with the live summary of the sale. The checks run
// when Save is pressed; the page closes only when the sale was stored and otherwise keeps
// every input.
AppPage {
    id: root
    objectName: "inventorySaleFormPage"
    property double initialItemId: 0

    InventorySaleFormState {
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
                        color: Theme.alpha(Theme.success, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "dollar-coin"; size: 22; color: Theme.success }
                    }
                    Label {
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("تسجيل بيع قطعة", "Record spare-part sale")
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
                Label {
                    textFormat: Text.PlainText
                    objectName: "availableNote"
                    Layout.fillWidth: true
                    visible: form.hasItem
                    horizontalAlignment: Text.AlignLeft
                    text: form.availableText
                    color: Theme.success
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                }
                LocationField {
                    id: buyerField
                    objectName: "buyerField"
                    Layout.fillWidth: true
                    iconName: "user"
                    label: Tr.t("اسم المشتري / الفني", "Buyer / technician name")
                    text: form.buyerName
                    error: form.buyerError
                    onEdited: (text) => form.buyerName = text
                    onAccepted: phoneField.input.forceActiveFocus()
                }
                LocationField {
                    id: phoneField
                    objectName: "buyerPhoneField"
                    Layout.fillWidth: true
                    iconName: "message-circle"
                    label: Tr.t("رقم المشتري (اختياري)", "Buyer phone (optional)")
                    input.inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: form.buyerPhone
                    onEdited: (text) => form.buyerPhone = text
                    onAccepted: invoiceField.input.forceActiveFocus()
                }
                LocationField {
                    id: invoiceField
                    objectName: "invoiceField"
                    Layout.fillWidth: true
                    iconName: "file-text"
                    label: Tr.t("مرجع / فاتورة (اختياري)", "Reference / invoice (optional)")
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
                        onAccepted: (form.addProfit ? profitField : paidField).input.forceActiveFocus()
                    }
                }
                SwitchRow {
                    objectName: "addProfitSwitch"
                    iconName: "trending-up"
                    title: Tr.t("إضافة ربح على البيع", "Add profit on sale")
                    checked: form.addProfit
                    onToggled: (on) => form.addProfit = on
                }
                LocationField {
                    id: profitField
                    objectName: "profitField"
                    Layout.fillWidth: true
                    visible: form.addProfit
                    iconName: "trending-up"
                    label: Tr.t("ربح الوحدة", "Profit per unit")
                    input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.profitText
                    error: form.profitError
                    onEdited: (text) => form.profitText = text
                    onAccepted: paidField.input.forceActiveFocus()
                }
                Rectangle {
                    objectName: "summaryBox"
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 28
                    radius: Theme.fieldRadius + 4
                    color: Theme.alpha(Theme.success, Theme.isDark ? 0.12 : 0.06)
                    border.width: 1
                    border.color: Theme.alpha(Theme.success, 0.35)
                    ColumnLayout {
                        id: summary
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: Theme.spacingS
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("ملخص العملية", "Sale summary")
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleSmall
                            font.weight: Font.ExtraBold
                        }
                        Repeater {
                            model: [
                                { label: Tr.t("سعر البيع للوحدة", "Sell price per unit"), value: form.sellPriceText, tone: 0 },
                                { label: Tr.t("إجمالي التكلفة", "Total cost"), value: form.totalCostText, tone: 0 },
                                { label: Tr.t("الإجمالي النهائي", "Final total"), value: form.totalText, tone: 3 },
                                { label: Tr.t("المدفوع الآن", "Paid now"), value: form.paidNowText, tone: 0 },
                                { label: Tr.t("المتبقي كدين", "Remaining debt"), value: form.remainingText, tone: form.remainingIsDebt ? 1 : 4 },
                                { label: Tr.t("الربح", "Profit"), value: form.totalProfitText, tone: form.profitPositive ? 2 : 4 }
                            ]
                            delegate: RowLayout {
                                id: summaryRow
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: Theme.spacingM
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: summaryRow.modelData.label
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "summaryValue" + summaryRow.index
                                    text: summaryRow.modelData.value
                                    color: summaryRow.modelData.tone === 1 ? Theme.alert
                                         : summaryRow.modelData.tone === 2 ? Theme.success
                                         : summaryRow.modelData.tone === 4 ? Theme.muted : Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: summaryRow.modelData.tone === 3 ? Theme.bodyLarge : Theme.bodyMedium
                                    font.weight: summaryRow.modelData.tone === 3 ? Font.Black : Font.Bold
                                }
                            }
                        }
                    }
                }
                LocationField {
                    id: paidField
                    objectName: "paidField"
                    Layout.fillWidth: true
                    iconName: "hand-coins"
                    label: Tr.t("المدفوع الآن", "Paid now")
                    placeholderText: Tr.t("اتركه فارغاً إذا تم الدفع بالكامل", "Leave empty if fully paid")
                    input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: form.paidText
                    error: form.paidError
                    onEdited: (text) => form.paidText = text
                    onAccepted: noteField.forceActiveFocus()
                }
                PartFormDateRow {
                    objectName: "dateRow"
                    caption: Tr.t("تاريخ البيع", "Sale date")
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
                    text: form.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ البيع", "Save sale")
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
