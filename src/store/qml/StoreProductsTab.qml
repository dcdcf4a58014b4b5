pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The store's products, each tied to a stock product: picture, name, category with stock and
// price, and whether it is ready to publish. An empty stock says so before anything else.
SoftCard {
    id: root
    objectName: "productsTab"
    property color tone: Theme.accent

    function openSheet(productId) {
        Navigator.openStableFormPage("qrc:/Korvanta/Store/StoreProductSheet.qml", {productId: productId || ""}, null);
    }

    padding: 18
    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingXl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إدارة منتجات المتجر", "Manage store products")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
            }
            AppButton {
                objectName: "addProductButton"
                outlined: true
                tint: root.tone
                iconName: "plus"
                text: Tr.t("منتج", "Product")
                onClicked: root.openSheet("")
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("كل منتج في المتجر يجب أن يكون مربوطاً بمنتج من المخزون حتى تتزامن الكمية والسعر تلقائياً.",
                       "Each store product must be linked to stock so quantity and price stay synced.")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
        }
        StoreEmptyState {
            objectName: "productsStockEmpty"
            visible: StoreCatalogOps.productsContent === StoreCatalogOps.StockEmpty
            tone: root.tone
            iconName: "box"
            title: Tr.t("مخزون المنتجات فارغ", "Products stock is empty")
            message: Tr.t("أضف منتجات من مخزون المنتجات أولاً، ثم اربطها بالمتجر.", "Add products to stock first, then link them to the store.")
        }
        StoreEmptyState {
            objectName: "productsEmpty"
            visible: StoreCatalogOps.productsContent === StoreCatalogOps.Empty
            tone: root.tone
            iconName: "cart-plus"
            title: Tr.t("لا توجد منتجات في المتجر", "No store products yet")
            message: Tr.t("أضف منتجاً واربطه بالمخزون، ثم أضف صورة ووصفاً للعرض.", "Add a product, link it to stock, then add an image and description.")
        }
        Repeater {
            model: StoreCatalogOps.productsContent === StoreCatalogOps.Rows ? StoreCatalogOps.productRows : null
            delegate: Rectangle {
                id: row
                required property int index
                required property string id
                required property string name
                required property string detail
                required property bool ready
                required property string badgeText
                required property string imageUrl
                objectName: "productRow" + row.index
                Layout.fillWidth: true
                implicitHeight: 78
                radius: Theme.radiusTile
                color: Theme.raised
                border.width: 1
                border.color: Theme.surfaceBorder
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: Theme.spacingXl
                    StoreImageBox { tone: root.tone; iconName: "box"; source: row.imageUrl; size: 58 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: row.name
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "productDetail" + row.index
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: row.detail
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    Rectangle {
                        readonly property color badgeTone: row.ready ? Theme.success : Theme.caution
                        implicitWidth: badge.implicitWidth + 20
                        implicitHeight: 28
                        radius: Theme.radiusXl
                        color: Theme.alpha(badgeTone, 0.14)
                        border.width: 1
                        border.color: Theme.alpha(badgeTone, 0.3)
                        Label {
                            id: badge
                            textFormat: Text.PlainText
                            objectName: "productBadge" + row.index
                            anchors.centerIn: parent
                            text: row.badgeText
                            color: parent.badgeTone
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.Bold
                        }
                    }
                    PillIconButton {
                        objectName: "editProduct" + row.index
                        iconName: "pencil"
                        tint: root.tone
                        tooltip: Tr.t("تعديل", "Edit")
                        onClicked: root.openSheet(row.id)
                    }
                    PillIconButton {
                        objectName: "deleteProduct" + row.index
                        iconName: "trash"
                        tint: Theme.danger
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: confirm.ask(Tr.t("حذف المنتج", "Delete product"),
                                               Tr.t("سيتم حذف المنتج من المتجر فقط، ولن يتم حذف المنتج من المخزون.",
                                                    "This removes the product from the store only. The stock product remains untouched."),
                                               () => StoreCatalogOps.deleteProduct(row.id))
                    }
                }
            }
        }
    }
    DeleteConfirmDialog { id: confirm; objectName: "confirmDeleteProduct"; parent: Overlay.overlay }
}
