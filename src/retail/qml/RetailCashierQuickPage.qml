import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Retail
import Korvanta.Retail.Engine

// The delegates read the page's ids; as on the other embedded pages the page stays unbound.
// qmllint disable unqualified

// The quick cashier: the figures, the scanner field and the quick search, the products and
// the cart tabs, and the bottom bar with the total and "Complete sale". Made for the
// keyboard: F2 scanner, F3 search (Down, Enter adds), F4 products/cart, + − Delete on the
// current cart line, F9 checkout. Clicks never take the focus from the scanner field, so the
// next scan lands there whatever was pressed before it.
AppPage {
    id: root
    objectName: "retailCashierPage"
    embedded: true
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property real sideMargin: 18

    RetailCashierState {
        id: cashier
        objectName: "cashierState"
        operations: RetailOps
        onRefocusRequested: refocusTimer.restart()
        onSearchCleared: searchField.text = ""
        onSaleCompleted: {
            doneDialog.receiptNo = cashier.lastReceiptNo;
            doneDialog.open();
        }
    }

    function focusScanner() {
        if (!checkout.opened && !doneDialog.opened)
            barcodeField.input.forceActiveFocus();
    }
    function openProductForm() {
        Navigator.openStableFormPage(Qt.resolvedUrl("RetailProductFormPage.qml"), {productId: 0},
                                     function() { root.focusScanner(); });
    }
    function openCheckout() {
        if (cashier.openCheckout())
            checkout.open();
    }
    function currentCartId() {
        return cashier.cartProductIdAt(cartList.currentIndex);
    }

    // The focus goes back after the current frame, once the click or key that ran the
    // action has been handled.
    Timer { id: refocusTimer; interval: 0; onTriggered: root.focusScanner() }

    Component.onCompleted: {
        cashier.prepareScanFeedback();
        if (cashier.autoFocus)
            refocusTimer.restart();
    }

    Shortcut { sequence: "F2"; enabled: root.visible && !checkout.opened; onActivated: barcodeField.input.forceActiveFocus() }
    Shortcut { sequence: "F3"; enabled: root.visible && !checkout.opened; onActivated: { searchField.forceActiveFocus(); searchField.selectAll(); } }
    Shortcut { sequence: "F4"; enabled: root.visible && !checkout.opened; onActivated: { cashier.tab = cashier.tab === 0 ? 1 : 0; root.focusScanner(); } }
    Shortcut { sequence: "F9"; enabled: root.visible && !checkout.opened && !doneDialog.opened && !cashier.saving; onActivated: root.openCheckout() }

    // From this width the figures and the scanner stand in a column of their own beside the
    // products and the cart, so the list and "Complete sale" are in view at once on a laptop
    // screen; below it the figures come first and scroll in at most half the height.
    readonly property bool twoColumns: root.width >= 820
    readonly property real summaryWidth: Math.max(340, Math.min(460, root.width * 0.4))

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The two panes are placed by anchors that follow the width: a layout whose column count
        // changes under it while the shell settles its size does not place its items again.
        Item {
            id: panes
            objectName: "cashierPanes"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: root.sideMargin
            Layout.rightMargin: root.sideMargin
            Layout.topMargin: 12
            Layout.bottomMargin: 10

            Flickable {
                id: body
                objectName: "cashierSummaryPane"
                anchors.top: parent.top
                anchors.left: parent.left
                width: root.twoColumns ? root.summaryWidth : parent.width
                height: root.twoColumns ? parent.height : Math.min(contentHeight, parent.height * 0.5)
                clip: true
                contentHeight: column.implicitHeight + 2
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    width: body.width
                    spacing: Theme.spacingXxl

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        AppIcon { name: "register"; size: 24; color: Theme.accent }
                        Label {
                            objectName: "pageTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("الكاشير", "Cashier")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleLarge
                            font.weight: Font.Black
                            color: Theme.titleText
                        }
                        PillIconButton {
                            objectName: "addProductButton"
                            iconName: "plus"
                            active: true
                            focusPolicy: Qt.NoFocus
                            tooltip: Tr.t("إضافة منتج", "Add product")
                            onClicked: root.openProductForm()
                        }
                        PillIconButton {
                            objectName: "backofficeButton"
                            iconName: "grid-pattern"
                            focusPolicy: Qt.NoFocus
                            tooltip: Tr.t("المنتجات والمبيعات", "Products and sales")
                            onClicked: cashier.openLog()
                        }
                    }

                    SoftCard {
                        objectName: "summaryCard"
                        Layout.fillWidth: true
                        padding: 14
                        contentItem: ColumnLayout {
                            spacing: Theme.spacingL
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingL
                                InventoryStatChip {
                                    objectName: "availableChip"
                                    Layout.fillWidth: true
                                    label: Tr.t("منتجات متاحة", "Available products")
                                    value: String(cashier.availableCount)
                                    iconName: "box"
                                    tint: Theme.accent
                                }
                                InventoryStatChip {
                                    objectName: "cartItemsChip"
                                    Layout.fillWidth: true
                                    label: Tr.t("عناصر السلة", "Cart items")
                                    value: String(cashier.figures.cartItemsCount)
                                    iconName: "shopping-bag"
                                    tint: Theme.sky
                                }
                            }
                            InventoryStatChip {
                                objectName: "cartTotalChip"
                                Layout.fillWidth: true
                                label: Tr.t("إجمالي السلة", "Cart total")
                                value: cashier.figures.cartTotalText
                                iconName: "wallet"
                                tint: Theme.accentDeep
                            }

                            RowLayout {
                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                spacing: Theme.spacingM
                                AppIcon { name: "barcode"; size: 18; color: Theme.accent }
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("قارئ الباركود", "Barcode scanner")
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.ExtraBold
                                    color: Theme.titleText
                                }
                                Button {
                                    objectName: "focusScannerButton"
                                    flat: true
                                    focusPolicy: Qt.NoFocus
                                    text: Tr.t("تفعيل", "Focus") + " (F2)"
                                    font.family: Theme.fontFamily
                                    onClicked: barcodeField.input.forceActiveFocus()
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingM
                                ProductCodeField {
                                    id: barcodeField
                                    objectName: "barcodeField"
                                    Layout.fillWidth: true
                                    label: Tr.t("باركود المنتج", "Product barcode")
                                    hint: Tr.t("قارئ USB / بلوتوث", "USB / Bluetooth scanner")
                                    input.LayoutMirroring.enabled: false
                                    onScanned: (code) => {
                                        barcodeField.text = "";
                                        cashier.submitBarcode(code);
                                    }
                                    // In an empty scanner field, + − and Delete act on the current cart line.
                                    input.Keys.onPressed: (event) => {
                                        if (barcodeField.text.length > 0 || cashier.figures.cartEmpty)
                                            return;
                                        const id = root.currentCartId();
                                        if (id <= 0)
                                            return;
                                        if (event.key === Qt.Key_Plus) {
                                            cashier.changeQuantity(id, 1);
                                            event.accepted = true;
                                        } else if (event.key === Qt.Key_Minus) {
                                            cashier.changeQuantity(id, -1);
                                            event.accepted = true;
                                        } else if (event.key === Qt.Key_Delete) {
                                            cashier.removeLine(id);
                                            event.accepted = true;
                                        }
                                    }
                                }
                                PillIconButton {
                                    objectName: "scanAddButton"
                                    Layout.alignment: Qt.AlignBottom
                                    Layout.bottomMargin: 4
                                    iconName: "cart-plus"
                                    active: true
                                    focusPolicy: Qt.NoFocus
                                    tooltip: Tr.t("إضافة للسلة", "Add to cart") + " (Enter)"
                                    onClicked: {
                                        const code = barcodeField.text;
                                        barcodeField.text = "";
                                        cashier.submitBarcode(code);
                                    }
                                }
                            }
                            TextField {
                                id: searchField
                                objectName: "searchField"
                                Layout.fillWidth: true
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                color: Theme.text
                                placeholderText: Tr.t("بحث سريع بالمنتج أو SKU", "Quick search by product or SKU") + " (F3)"
                                placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                                selectByMouse: true
                                leftPadding: searchField.LayoutMirroring.enabled ? 14 : 42
                                rightPadding: searchField.LayoutMirroring.enabled ? 42 : 14
                                topPadding: 11
                                bottomPadding: 11
                                horizontalAlignment: Text.AlignLeft
                                onTextEdited: cashier.searchText = text
                                Keys.onDownPressed: {
                                    cashier.tab = 0;
                                    productList.forceActiveFocus();
                                    productList.currentIndex = 0;
                                }
                                onAccepted: cashier.submitSearch(text)
                                background: Rectangle {
                                    radius: Theme.fieldRadius
                                    color: Theme.fieldFill
                                    border.width: searchField.activeFocus ? 1.6 : 1
                                    border.color: searchField.activeFocus ? Theme.accent : Theme.surfaceBorder
                                }
                                AppIcon {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 13
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "search"
                                    size: 18
                                    color: searchField.activeFocus ? Theme.accent : Theme.muted
                                }
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "outOfStockHint"
                            Layout.fillWidth: true
                            visible: cashier.outOfStockHint.length > 0
                            text: cashier.outOfStockHint
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            color: Theme.caution
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            ColumnLayout {
                id: listPane
                objectName: "cashierListPane"
                anchors.top: root.twoColumns ? parent.top : body.bottom
                anchors.topMargin: root.twoColumns ? 0 : 12
                anchors.left: root.twoColumns ? body.right : parent.left
                anchors.leftMargin: root.twoColumns ? 16 : 0
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: Theme.spacingL

                CashierSegments {
                    objectName: "cashierTabs"
                    Layout.fillWidth: true
                    segments: [{title: Tr.t("المنتجات", "Products"), icon: "box", count: cashier.availableCount},
                               {title: Tr.t("السلة", "Cart"), icon: "shopping-bag", count: cashier.figures.cartItemsCount}]
                    currentIndex: cashier.tab
                    onChosen: (index) => { cashier.tab = index; root.focusScanner(); }
                    ToolTip.visible: hovered
                    ToolTip.text: "F4"
                    readonly property bool hovered: tabsHover.hovered
                    HoverHandler { id: tabsHover }
                }

                // Products tab.
                ColumnLayout {
                    objectName: "productsTab"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: cashier.tab === 0
                    spacing: Theme.spacingL
                    SectionHeader { Layout.fillWidth: true; title: Tr.t("المنتجات", "Products") }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: cashier.availableCount === 0
                        spacing: Theme.spacingM
                        EmptyState {
                            objectName: "productsEmpty"
                            Layout.fillWidth: true
                            icon: "package"
                            message: cashier.outOfStockHint.length > 0 ? cashier.outOfStockHint
                                     : Tr.t("لا توجد منتجات متاحة للبيع حالياً", "No products available for sale right now")
                        }
                        AppButton {
                            objectName: "emptyAddProductButton"
                            Layout.fillWidth: true
                            iconName: "plus"
                            focusPolicy: Qt.NoFocus
                            text: Tr.t("إضافة منتج", "Add product")
                            onClicked: root.openProductForm()
                        }
                    }
                    ListView {
                        id: productList
                        objectName: "productList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 60
                        visible: cashier.availableCount > 0
                        // The list scrolls in the room left to it and builds only the cards in
                        // view, however many products the workshop stocks.
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        spacing: Theme.spacingM
                        model: cashier.products
                        keyNavigationEnabled: true
                        Keys.onReturnPressed: {
                            cashier.addProductAt(productList.currentIndex);
                        }
                        Keys.onUpPressed: (event) => {
                            if (productList.currentIndex <= 0) {
                                searchField.forceActiveFocus();
                                event.accepted = true;
                            } else {
                                productList.decrementCurrentIndex();
                            }
                        }
                        Keys.onEscapePressed: root.focusScanner()
                        delegate: RetailCashierProductCard {
                            id: productCard
                            width: productList.width
                            keyboardCurrent: productList.activeFocus && productCard.ListView.isCurrentItem
                            onAddRequested: cashier.addProduct(productCard.productId)
                        }
                    }
                }

                // Cart tab.
                ColumnLayout {
                    objectName: "cartTab"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: cashier.tab === 1
                    spacing: Theme.spacingL
                    RowLayout {
                        Layout.fillWidth: true
                        SectionHeader { Layout.fillWidth: true; title: Tr.t("السلة", "Cart"); color: Theme.sky }
                        Button {
                            objectName: "addMoreButton"
                            visible: !cashier.figures.cartEmpty
                            flat: true
                            focusPolicy: Qt.NoFocus
                            font.family: Theme.fontFamily
                            text: Tr.t("إضافة منتجات للسلة", "Add products to cart")
                            onClicked: { cashier.tab = 0; root.focusScanner(); }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: cashier.figures.cartEmpty
                        spacing: Theme.spacingM
                        EmptyState {
                            objectName: "cartEmpty"
                            Layout.fillWidth: true
                            icon: "shopping-bag"
                            message: Tr.t("السلة فارغة، أضف منتجات للبدء", "Cart is empty, add products to start")
                        }
                        AppButton {
                            Layout.fillWidth: true
                            iconName: "box"
                            focusPolicy: Qt.NoFocus
                            text: Tr.t("إضافة منتجات للسلة", "Add products to cart")
                            onClicked: { cashier.tab = 0; root.focusScanner(); }
                        }
                    }
                    ListView {
                        id: cartList
                        objectName: "cartList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 60
                        visible: !cashier.figures.cartEmpty
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        // The line + − Delete act on stays in view.
                        onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                        spacing: Theme.spacingM
                        model: cashier.cart
                        highlightFollowsCurrentItem: false
                        Connections {
                            target: cashier.cart
                            // The line just added or changed becomes the one + − Delete act on.
                            function onRowsInserted(parent, first) { cartList.currentIndex = first; }
                            function onDataChanged(topLeft) { cartList.currentIndex = topLeft.row; }
                        }
                        delegate: RetailCashierCartLine {
                            id: lineCard
                            width: cartList.width
                            current: lineCard.ListView.isCurrentItem
                            onQuantityStepped: (delta) => {
                                cartList.currentIndex = lineCard.index;
                                cashier.changeQuantity(lineCard.productId, delta);
                            }
                        }
                    }
                }
            }
        }

        RetailCashierBottomBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            cashier: cashier
            sideMargin: root.sideMargin
            onCompleteRequested: root.openCheckout()
        }
    }

    RetailCheckoutSheet {
        id: checkout
        cashier: cashier
        onClosed: root.focusScanner()
        onPickCustomerRequested: customerPicker.openOnWorkshopCustomers()
    }
    CustomerPickerSheet {
        id: customerPicker
        onPicked: (name, phone) => cashier.checkout.pickCustomer(name, phone)
    }
    RetailSaleDoneDialog {
        id: doneDialog
        objectName: "saleDoneDialog"
        onPrintRequested: cashier.printLastReceipt()
        onLogRequested: cashier.openLog()
        onClosed: root.focusScanner()
    }
}
