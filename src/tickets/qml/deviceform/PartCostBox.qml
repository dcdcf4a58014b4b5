pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The part of the repair: typed by hand, or chosen from the stock in the picker the page holds.
Rectangle {
    id: box
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    signal partsPickRequested(var ids)
    Layout.fillWidth: true
    implicitHeight: partBox.implicitHeight + 24
    radius: Theme.radiusXl
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    ColumnLayout {
        id: partBox
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingL
        Label {
            text: Tr.t("تكلفة القطعة (اختياري)", "Part cost (optional)")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
            color: Theme.text
        }
        RowLayout {
            spacing: Theme.spacingL
            FormChip {
                objectName: "manualCostChip"
                text: Tr.t("إدخال يدوي", "Manual cost")
                selected: !box.deviceForm.parts.usesInventoryPart
                onClicked: box.deviceForm.parts.usesInventoryPart = false
            }
            FormChip {
                objectName: "inventoryCostChip"
                text: Tr.t("اختيار من المخزون", "From inventory")
                selected: box.deviceForm.parts.usesInventoryPart
                onClicked: box.deviceForm.parts.usesInventoryPart = true
            }
        }
        // Manual mode.
        FormField {
            objectName: "partName"
            visible: !box.deviceForm.parts.usesInventoryPart
            label: Tr.t("اسم القطعة", "Part name")
            iconName: "chip"
            text: box.deviceForm.parts.partName
            onEdited: (t) => box.deviceForm.parts.partName = t
        }
        FormField {
            objectName: "partCost"
            visible: !box.deviceForm.parts.usesInventoryPart
            label: Tr.t("اكتب تكلفة القطعة يدويًا", "Enter part cost manually")
            iconName: Theme.moneyIcon
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            money: true
            text: box.deviceForm.parts.partCost
            error: box.errors.partCost || ""
            onEdited: (t) => box.deviceForm.parts.partCost = t
        }
        // Inventory mode with stock.
        AppButton {
            objectName: "pickPartsButton"
            Layout.fillWidth: true
            visible: box.deviceForm.parts.usesInventoryPart && box.deviceForm.parts.hasInventoryItems
            outlined: true
            iconName: "search-check"
            text: box.deviceForm.parts.selectedInventoryItemIds.length === 0
                  ? Tr.t("بحث واختيار قطع من المخزون", "Search and choose inventory parts")
                  : Tr.t("تغيير القطع المختارة", "Change selected parts")
            focusPolicy: Qt.StrongFocus
            onClicked: if (box.deviceForm.parts.canPickInventoryParts()) box.partsPickRequested(box.deviceForm.parts.selectedInventoryItemIds)
        }
        Rectangle {
            Layout.fillWidth: true
            visible: box.deviceForm.parts.usesInventoryPart && box.deviceForm.parts.hasInventoryItems
            implicitHeight: chosen.implicitHeight + 20
            radius: Theme.radiusL
            color: Theme.transparent
            border.width: 1
            border.color: Theme.surfaceBorder
            ColumnLayout {
                id: chosen
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingS
                Label {
                    Layout.fillWidth: true
                    visible: box.deviceForm.parts.selectedItems.length === 0
                    text: Tr.t("اختر قطعة أو أكثر ليتم اعتماد تكلفتها تلقائيًا", "Choose one or more items to auto-apply their cost")
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: box.deviceForm.parts.selectedItems.length > 0
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: box.deviceForm.parts.selectedItems.length + Tr.t(" قطع مختارة", " selected parts")
                        font.weight: Font.Bold
                        color: Theme.text
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    PillIconButton {
                        objectName: "clearPartsButton"
                        iconName: "x"
                        tooltip: Tr.t("إلغاء اختيار القطع", "Clear selected parts")
                        onClicked: box.deviceForm.parts.clearInventoryPartSelection()
                    }
                }
                Repeater {
                    model: box.deviceForm.parts.selectedItems
                    delegate: RowLayout {
                        id: chosenPart
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: chosenPart.modelData.title
                            color: Theme.text
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: chosenPart.modelData.stockText
                            color: chosenPart.modelData.outOfStock ? Theme.danger : Theme.success
                            font.weight: Font.DemiBold
                        }
                        Label { textFormat: Text.PlainText; text: chosenPart.modelData.costText; color: Theme.textSecondary }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    visible: box.deviceForm.parts.selectedItems.length > 0
                    text: box.deviceForm.parts.appliedCostText
                    font.weight: Font.Bold
                    color: Theme.accent
                }
            }
        }
        // Inventory mode without stock.
        Rectangle {
            Layout.fillWidth: true
            visible: box.deviceForm.parts.usesInventoryPart && !box.deviceForm.parts.hasInventoryItems
            implicitHeight: emptyStock.implicitHeight + 20
            radius: Theme.radiusL
            color: Theme.transparent
            border.width: 1
            border.color: Theme.surfaceBorder
            ColumnLayout {
                id: emptyStock
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingM
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("لا توجد عناصر في المخزون حالياً", "No inventory items available yet")
                    color: Theme.muted
                    horizontalAlignment: Text.AlignLeft
                }
                AppButton {
                    objectName: "openSparePartsButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "package"
                    text: Tr.t("فتح قطع الغيار", "Open Spare Parts")
                    focusPolicy: Qt.StrongFocus
                    onClicked: TicketOps.openInventoryPage()
                }
            }
        }
    }
}
