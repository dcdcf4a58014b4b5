import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Printing

// The views' delegates read the page's ids; as on the locations page, the page stays unbound
// (Qt 6.4 cannot build these delegates as bound components) and the linter's
// unqualified-access check is off for it.
// qmllint disable unqualified

// The spare parts: four figures, the search and the switch, the tabs with their counts, the
// part cards (a grid when embedded and wide) and the three logs. Embedded, it is the body of
// the shell's "Spare Parts" section; pushed, it is a page of its own with a title bar.
AppPage {
    id: root
    objectName: "inventoryPage"
    embedded: true
    // Pages pushed over the shell read right to left in every language but English.
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    property int tab: 0
    readonly property real sideMargin: root.embedded ? 18 : 20

    InventoryPageState {
        id: page
        objectName: "pageState"
        operations: InventoryOps
    }

    function comingSoon() {
        Navigator.showSnack(Tr.t("قريباً", "Coming soon"),
                            Tr.t("هذه الميزة غير متوفرة في هذه النسخة بعد", "This feature is not available in this version yet"),
                            false);
    }
    function openItemForm(itemId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("InventoryItemFormPage.qml"), {itemId: itemId || 0});
    }
    function confirmDelete(itemId) {
        deleteDialog.itemId = itemId;
        deleteDialog.open();
    }
    function openBarcodeSheet(itemId) {
        StockPrintOps.openInventoryItemBarcodeSheet(itemId);
    }
    function openSaleReturn(saleId) {
        if (InventoryOps.canOpenSaleReturn(saleId))
            returnSheet.openFor(saleId);
    }
    function openMoreMenu(includeShortageReport) {
        moreMenu.includeShortageReport = includeShortageReport;
        moreMenu.open();
    }

    // Inside the shell Esc is the shell's.
    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The title bar of the page of its own.
        InventoryTitleBar {
            visible: !root.embedded
            Layout.fillWidth: true
            page: page
            onBackRequested: root.close()
            onAlertsRequested: alertsSheet.open()
            onMoreRequested: root.openMoreMenu(true)
            onAddItemRequested: root.openItemForm(0)
        }

        // The figures, the search and the tabs stay in view above the tab's list.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: root.sideMargin
            Layout.rightMargin: root.sideMargin
            Layout.topMargin: 16
            spacing: Theme.spacingXl

            SoftCard {
                objectName: "summaryCard"
                Layout.fillWidth: true
                padding: 14
                contentItem: ColumnLayout {
                    spacing: Theme.spacingL
                    GridLayout {
                        Layout.fillWidth: true
                        columns: width > 760 ? 4 : 2
                        columnSpacing: Theme.spacingL
                        rowSpacing: Theme.spacingL
                        InventoryStatChip {
                            objectName: "itemsChip"
                            Layout.fillWidth: true
                            label: Tr.t("عدد المواد", "Items")
                            value: String(page.itemCount)
                            iconName: "box"
                            tint: Theme.accent
                        }
                        InventoryStatChip {
                            objectName: "lowStockChip"
                            Layout.fillWidth: true
                            label: Tr.t("نقص المخزون", "Low Stock")
                            value: String(page.lowStockCount)
                            iconName: page.lowStockCount === 0 ? "check" : "warning"
                            tint: page.lowStockCount === 0 ? Theme.accentDeep : Theme.alert
                        }
                        InventoryStatChip {
                            objectName: "stockValueChip"
                            Layout.fillWidth: true
                            label: Tr.t("قيمة المخزون التقريبية", "Estimated Stock Value")
                            value: page.stockValueText
                            iconName: "wallet"
                            tint: Theme.accent
                        }
                        InventoryStatChip {
                            objectName: "damageLossChip"
                            Layout.fillWidth: true
                            label: Tr.t("خسائر التلف على المركز", "Workshop Damage Loss")
                            value: page.damageLossText
                            iconName: "warning"
                            tint: Theme.alert
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: root.tab === 0
                        spacing: Theme.spacingL
                        LocationField {
                            id: search
                            objectName: "inventorySearch"
                            Layout.fillWidth: true
                            iconName: "search"
                            placeholderText: Tr.t("بحث بالاسم / SKU / التصنيف", "Search by name / SKU / category")
                            text: page.searchQuery
                            onEdited: (text) => page.searchQuery = text
                        }
                        Switch {
                            id: lowOnly
                            objectName: "lowStockOnlySwitch"
                            checked: page.lowStockOnly
                            onToggled: page.lowStockOnly = checked
                            text: Tr.t("عرض المواد الناقصة فقط", "Show low-stock items only")
                            // The style's own label colour is dark on the dark theme's cards.
                            palette.windowText: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                        }
                        AppButton {
                            objectName: "shortageReportButton"
                            outlined: true
                            iconName: "printer"
                            text: Tr.t("طباعة تقرير نواقص قطع الغيار", "Print spare parts shortage report")
                            onClicked: InventoryOps.printSparePartsShortageReport()
                        }
                    }
                }
            }

            // The tabs: icon, name and count in a pill of the tab's colour.
            InventoryTabBar {
                Layout.fillWidth: true
                page: page
                current: root.tab
                onChosen: (index) => root.tab = index
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            currentIndex: root.tab

            // Parts: a grid when embedded and wide enough, else one column.
            Item {
                id: partsArea
                GridView {
                    id: partsView
                    objectName: "partsView"
                    readonly property int columns: page.gridColumns(partsArea.width, root.embedded)
                    readonly property real cardWidth: columns > 0 ? Math.min(page.cardWidth(partsArea.width, columns), cellWidth - 12)
                                                                  : width
                    anchors.fill: parent
                    anchors.leftMargin: root.sideMargin
                    anchors.rightMargin: root.sideMargin
                    clip: true
                    bottomMargin: root.embedded ? 22 : 96
                    cellWidth: columns > 0 ? Math.floor(width / columns) : width
                    cellHeight: 262
                    model: page.parts
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Item {
                        id: cell
                        required property double itemId
                        required property string name
                        required property string skuText
                        required property string supplierText
                        required property string locationText
                        required property bool isLow
                        required property string badgeText
                        required property string quantityText
                        required property string minText
                        required property string valueText
                        required property string detailText
                        required property string dateText
                        width: partsView.cellWidth
                        height: partsView.cellHeight
                        InventoryPartCard {
                            width: partsView.cardWidth
                            height: partsView.cellHeight - (partsView.columns > 0 ? 12 : 10)
                            itemId: cell.itemId
                            name: cell.name
                            skuText: cell.skuText
                            supplierText: cell.supplierText
                            locationText: cell.locationText
                            isLow: cell.isLow
                            badgeText: cell.badgeText
                            quantityText: cell.quantityText
                            minText: cell.minText
                            valueText: cell.valueText
                            detailText: cell.detailText
                            dateText: cell.dateText
                            onPurchaseRequested: InventoryForms.openPurchaseForm(cell.itemId)
                            onSellRequested: InventoryForms.openSaleForm(cell.itemId)
                            onDamageRequested: InventoryForms.openDamageForm(cell.itemId, 0)
                            onBarcodeRequested: root.openBarcodeSheet(cell.itemId)
                            onEditRequested: root.openItemForm(cell.itemId)
                            onDeleteRequested: root.confirmDelete(cell.itemId)
                        }
                    }
                }
                EmptyState {
                    objectName: "partsEmpty"
                    visible: page.parts.count === 0
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: root.sideMargin
                    anchors.rightMargin: root.sideMargin
                    icon: "box"
                    message: Tr.t("لا توجد عناصر مطابقة", "No matching inventory items")
                }
            }

            ListView {
                id: purchasesView
                objectName: "purchasesView"
                clip: true
                spacing: Theme.spacingM
                leftMargin: root.sideMargin
                rightMargin: root.sideMargin
                bottomMargin: 22
                model: page.purchases
                header: SectionHeader {
                    width: purchasesView.width - 2 * root.sideMargin
                    title: Tr.t("سجل مشتريات الموردين", "Supplier Purchases Log")
                    color: Theme.sky
                }
                delegate: InventoryLogRow {
                    required property string name
                    required property string supplierLine
                    required property string quantityLine
                    required property string dateText
                    width: purchasesView.width - 2 * root.sideMargin
                    iconName: "cart-plus"
                    tint: Theme.sky
                    title: name
                    lines: [supplierLine, quantityLine]
                    endTexts: [dateText]
                }
                EmptyState {
                    objectName: "purchasesEmpty"
                    visible: page.purchases.count === 0
                    y: 48
                    width: parent.width - 2 * root.sideMargin
                    x: root.sideMargin
                    icon: "cart-plus"
                    message: Tr.t("لا توجد مشتريات مسجلة بعد", "No purchase records yet")
                }
            }

            ListView {
                id: damagesView
                objectName: "damagesView"
                clip: true
                spacing: Theme.spacingM
                leftMargin: root.sideMargin
                rightMargin: root.sideMargin
                bottomMargin: 22
                model: page.damages
                header: SectionHeader {
                    width: damagesView.width - 2 * root.sideMargin
                    title: Tr.t("سجل تلف القطع", "Damage Log")
                    color: Theme.alert
                }
                delegate: InventoryLogRow {
                    required property string name
                    required property bool isReturn
                    required property string resolutionLine
                    required property string quantityLine
                    required property string dateText
                    required property string endText
                    width: damagesView.width - 2 * root.sideMargin
                    iconName: isReturn ? "undo" : "warning"
                    tint: isReturn ? Theme.success : Theme.alert
                    title: name
                    lines: [resolutionLine, quantityLine]
                    endTexts: [dateText, endText]
                    endTint: tint
                }
                EmptyState {
                    objectName: "damagesEmpty"
                    visible: page.damages.count === 0
                    y: 48
                    width: parent.width - 2 * root.sideMargin
                    x: root.sideMargin
                    icon: "warning"
                    message: Tr.t("لا توجد عمليات تلف مسجلة بعد", "No damage records yet")
                }
            }

            ListView {
                id: salesView
                objectName: "salesView"
                clip: true
                spacing: Theme.spacingM
                leftMargin: root.sideMargin
                rightMargin: root.sideMargin
                bottomMargin: 22
                model: page.sales
                header: SectionHeader {
                    width: salesView.width - 2 * root.sideMargin
                    title: Tr.t("سجل مبيعات القطع", "Spare Parts Sales Log")
                    color: Theme.success
                }
                delegate: InventoryLogRow {
                    id: saleRow
                    required property double rowId
                    required title
                    required property string buyerLine
                    required property string quantityLine
                    required property string returnedText
                    required property string dateText
                    required property string profitText
                    required property bool profitNegative
                    required property bool canReturn
                    width: salesView.width - 2 * root.sideMargin
                    iconName: "dollar-coin"
                    tint: Theme.success
                    lines: [buyerLine, quantityLine]
                    tagText: returnedText
                    endTexts: [dateText, profitText]
                    endTint: profitNegative ? Theme.alert : Theme.success
                    showPrint: true
                    showReturn: canReturn
                    onPrintRequested: page.printSaleReceipt(saleRow.rowId)
                    onReturnRequested: root.openSaleReturn(saleRow.rowId)
                }
                EmptyState {
                    objectName: "salesEmpty"
                    visible: page.sales.count === 0
                    y: 48
                    width: parent.width - 2 * root.sideMargin
                    x: root.sideMargin
                    icon: "dollar-coin"
                    message: Tr.t("لا توجد مبيعات قطع مسجلة بعد", "No spare-part sales records yet")
                }
            }
        }
    }

    AppButton {
        id: fab
        objectName: "addItemFab"
        visible: !root.embedded
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: Tr.t("إضافة قطعة", "Add Item")
        iconName: "plus"
        tint: Theme.accent
        topPadding: 14
        bottomPadding: 14
        onClicked: root.openItemForm(0)
    }

    LowStockAlertsSheet { id: alertsSheet; objectName: "alertsSheet"; standalone: !root.embedded }
    InventoryMoreMenu { id: moreMenu; objectName: "moreMenu" }
    InventorySaleReturnSheet { id: returnSheet }

    ItemDeleteDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property double itemId: 0
        heading: Tr.t("حذف قطعة", "Delete Item")
        question: deleteDialog.visible ? (Tr.language, page.deleteQuestion(deleteDialog.itemId)) : ""
        onAccepted: page.deleteItem(deleteDialog.itemId)
    }
}
