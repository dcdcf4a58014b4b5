import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Retail

// The list's delegates, header and footer read the page's ids; as on the other list pages
// the page stays unbound and the linter's unqualified-access check is off for it.
// qmllint disable unqualified

// The products-and-sales back office: the four figures, the products / sales-log switch, and
// the current tab. The products tab is one list: the filters card, a card per matching
// product (delegates only for the visible ones) and the 20 latest supplier purchases.
AppPage {
    id: root
    objectName: "retailPosPage"

    RetailPosPageState {
        id: page
        objectName: "pageState"
        operations: RetailOps
    }

    function confirmDelete(productId) {
        deleteDialog.productId = productId;
        deleteDialog.open();
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        root.close();
    }
    Component.onCompleted: backButton.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "titleBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingL
                PillIconButton {
                    id: backButton
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    onClicked: root.close()
                    Keys.onReturnPressed: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                AppIcon { name: "store"; size: 22; color: Theme.accent }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("مخزون المنتجات والمبيعات", "Products & Sales")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                PillIconButton {
                    objectName: "suppliersButton"
                    visible: page.showsHeaderActions
                    iconName: "users"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("موردي مخزون المبيعات", "Sales suppliers")
                    onClicked: RetailPages.openRetailSuppliersManagementPage()
                    Keys.onReturnPressed: clicked()
                }
                PillIconButton {
                    objectName: "categoriesButton"
                    visible: page.showsHeaderActions
                    iconName: "grid-pattern"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("تصنيفات المنتجات", "Product categories")
                    onClicked: RetailPages.openRetailCategoriesManagementPage()
                    Keys.onReturnPressed: clicked()
                }
                PillIconButton {
                    objectName: "shortageReportHeaderButton"
                    visible: page.showsHeaderActions
                    iconName: "printer"
                    tint: Theme.sky
                    tooltip: Tr.t("تقرير نواقص الكاشير", "Cashier shortage report")
                    onClicked: page.printShortageReport()
                    Keys.onReturnPressed: clicked()
                }
                PillIconButton {
                    objectName: "addProductHeaderButton"
                    visible: page.showsHeaderActions
                    iconName: "plus"
                    active: true
                    tooltip: Tr.t("إضافة منتج", "Add product")
                    onClicked: RetailPages.openProductForm(0)
                    Keys.onReturnPressed: clicked()
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 1100
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            spacing: Theme.spacingXl

            SoftCard {
                objectName: "statsCard"
                Layout.fillWidth: true
                padding: 14
                contentItem: GridLayout {
                    columns: width > 760 ? 4 : 2
                    columnSpacing: Theme.spacingL
                    rowSpacing: Theme.spacingL
                    InventoryStatChip {
                        objectName: "productsChip"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("المنتجات", "Products")
                        value: String(page.productCount)
                        iconName: "box"
                        tint: Theme.accent
                    }
                    InventoryStatChip {
                        objectName: "lowStockChip"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("تنبيهات النقص", "Low stock")
                        value: String(page.lowStockCount)
                        iconName: page.lowStockCount === 0 ? "check" : "warning"
                        tint: page.lowStockCount === 0 ? Theme.accent : Theme.alert
                    }
                    InventoryStatChip {
                        objectName: "todaySalesChip"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("مبيعات اليوم", "Today sales")
                        value: page.todaySalesText
                        iconName: "dollar-coin"
                        tint: Theme.sky
                    }
                    InventoryStatChip {
                        objectName: "todayProfitChip"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("ربح اليوم", "Today profit")
                        value: page.todayProfitText
                        iconName: "trending-up"
                        tint: page.todayProfitNegative ? Theme.alert : Theme.accent
                    }
                }
            }

            CashierSegments {
                id: tabs
                objectName: "tabSwitch"
                Layout.fillWidth: true
                segmentFocusPolicy: Qt.StrongFocus
                currentIndex: page.tab
                segments: [
                    {title: Tr.t("المنتجات", "Products"), icon: "package", count: -1},
                    {title: Tr.t("سجل المبيعات", "Sales log"), icon: "scroll", count: -1}
                ]
                onChosen: (index) => page.tab = index
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            currentIndex: page.tab

            ListView {
                id: productsView
                objectName: "productsView"
                readonly property real rowWidth: Math.min(width - 40, 1100)
                clip: true
                spacing: Theme.spacingL
                bottomMargin: 24
                model: page.products
                // No current card: a current item takes the focus inside the list, and every
                // keystroke in the search rebuilds the cards, so the first card would pull the
                // focus out of the search in the header after one letter.
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                header: Item {
                    width: productsView.width
                    height: filters.implicitHeight + 10
                    RetailProductFilters {
                        id: filters
                        x: (parent.width - width) / 2
                        width: productsView.rowWidth
                        pageState: page
                    }
                }
                delegate: Item {
                    id: cell
                    required property double productId
                    required property string name
                    required property string skuText
                    required property string categoryText
                    required property string locationText
                    required property bool isLow
                    required property string badgeText
                    required property string quantityText
                    required property string minText
                    required property string stockValueText
                    required property string costText
                    required property string sellText
                    required property string soldText
                    required property string marginText
                    required property bool marginNegative
                    required property string note
                    required property string dateText
                    width: productsView.width
                    height: card.implicitHeight
                    RetailProductCard {
                        id: card
                        x: (parent.width - width) / 2
                        width: productsView.rowWidth
                        name: cell.name
                        skuText: cell.skuText
                        categoryText: cell.categoryText
                        locationText: cell.locationText
                        isLow: cell.isLow
                        badgeText: cell.badgeText
                        quantityText: cell.quantityText
                        minText: cell.minText
                        stockValueText: cell.stockValueText
                        costText: cell.costText
                        sellText: cell.sellText
                        soldText: cell.soldText
                        marginText: cell.marginText
                        marginNegative: cell.marginNegative
                        note: cell.note
                        dateText: cell.dateText
                        onPurchaseRequested: RetailPages.openPurchaseForm(cell.productId)
                        onBarcodeRequested: page.openBarcodeSheet(cell.productId)
                        onEditRequested: RetailPages.openProductForm(cell.productId)
                        onDeleteRequested: root.confirmDelete(cell.productId)
                    }
                }
                footer: Item {
                    width: productsView.width
                    height: log.implicitHeight + 12
                    ColumnLayout {
                        id: log
                        x: (parent.width - width) / 2
                        y: 12
                        width: productsView.rowWidth
                        spacing: Theme.spacingM
                        EmptyState {
                            objectName: "productsEmpty"
                            Layout.fillWidth: true
                            visible: page.products.count === 0
                            icon: "box"
                            message: Tr.t("لا توجد منتجات مطابقة", "No matching products")
                        }
                        SectionHeader {
                            Layout.fillWidth: true
                            title: Tr.t("سجل مشتريات الموردين", "Supplier Purchases Log")
                            color: Theme.sky
                        }
                        SoftCard {
                            objectName: "purchasesEmpty"
                            Layout.fillWidth: true
                            visible: page.recentPurchases.length === 0
                            contentItem: EmptyState {
                                icon: "cart-plus"
                                message: Tr.t("لا توجد مشتريات موردين مسجلة بعد", "No supplier purchase records yet")
                            }
                        }
                        Repeater {
                            model: page.recentPurchases
                            delegate: InventoryLogRow {
                                required property var modelData
                                objectName: "purchaseRow"
                                Layout.fillWidth: true
                                iconName: "cart-plus"
                                tint: Theme.sky
                                title: modelData.name
                                lines: [modelData.supplierLine, modelData.quantityLine]
                                endTexts: [modelData.dateText]
                            }
                        }
                    }
                }
            }

            // The sales log: the month and total chips, then one row per sale (delegates only
            // for the visible ones); a row opens the sale's details.
            ListView {
                id: salesView
                objectName: "salesLogView"
                readonly property real rowWidth: Math.min(width - 40, 1100)
                clip: true
                spacing: Theme.spacingL
                bottomMargin: 24
                model: salesLog.sales
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                activeFocusOnTab: true
                ScrollBar.vertical: ScrollBar {}
                header: Item {
                    width: salesView.width
                    height: chips.implicitHeight + 10
                    RetailSalesLogChips {
                        id: chips
                        x: (parent.width - width) / 2
                        width: salesView.rowWidth
                        logState: salesLog
                    }
                }
                delegate: Item {
                    id: saleCell
                    required property int index
                    required property double saleId
                    required property string receiptText
                    required property string metaText
                    required property string customerText
                    required property string returnedText
                    required property string netTotalText
                    required property string debtText
                    required property string profitText
                    required property bool profitNegative
                    width: salesView.width
                    height: saleRow.implicitHeight
                    RetailSaleRow {
                        id: saleRow
                        objectName: "saleRow"
                        x: (parent.width - width) / 2
                        width: salesView.rowWidth
                        focus: saleCell.ListView.isCurrentItem
                        receiptText: saleCell.receiptText
                        metaText: saleCell.metaText
                        customerText: saleCell.customerText
                        returnedText: saleCell.returnedText
                        netTotalText: saleCell.netTotalText
                        debtText: saleCell.debtText
                        profitText: saleCell.profitText
                        profitNegative: saleCell.profitNegative
                        onClicked: {
                            salesView.currentIndex = saleCell.index;
                            root.openSale(saleCell.saleId);
                        }
                    }
                }
                footer: Item {
                    width: salesView.width
                    height: salesEmpty.visible ? salesEmpty.implicitHeight + 12 : 0
                    EmptyState {
                        id: salesEmpty
                        objectName: "salesLogEmpty"
                        x: (parent.width - width) / 2
                        y: 12
                        width: salesView.rowWidth
                        visible: salesLog.sales.count === 0
                        icon: "scroll"
                        message: Tr.t("لا توجد عمليات بيع مسجلة بعد", "No sales recorded yet")
                    }
                }
            }
        }
    }

    RetailSalesLogState {
        id: salesLog
        objectName: "salesLogState"
        operations: RetailOps
    }

    function openSale(saleId) {
        detailsSheet.openFor(saleId);
    }
    function openSaleReturn(saleId) {
        detailsSheet.openFor(saleId);
        detailsSheet.openReturn();
    }

    RetailSaleDetailsSheet {
        id: detailsSheet
        onClosed: salesView.forceActiveFocus()
    }

    ItemDeleteDialog {
        id: deleteDialog
        objectName: "deleteProductDialog"
        property double productId: 0
        heading: Tr.t("حذف منتج", "Delete product")
        question: deleteDialog.visible ? (Tr.language, page.deleteQuestion(deleteDialog.productId)) : ""
        returnPresses: true
        onClosed: backButton.forceActiveFocus()
        onAccepted: page.deleteProduct(deleteDialog.productId)
    }
}
