import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail.Engine
import Korvanta.Store

// Adds a store product (empty productId) or edits one: the stock product it publishes, its
// name and description in the store, its store category, its picture and whether the store
// shows it. Closes with true once saved.
AppPage {
    id: root
    objectName: "storeProductSheet"
    property string productId

    OnlineStoreProductSheetState {
        id: sheet
        objectName: "productSheet"
        catalog: StoreCatalogOps
        onSaved: root.close(true)
    }
    Component.onCompleted: sheet.load(root.productId)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    readonly property color tone: StoreOps.primaryColor

    component Caption: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelLarge
        font.weight: Font.DemiBold
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, panel.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        SoftCard {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            width: Math.min(scroller.width - 40, 600)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        objectName: "productSheetTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: sheet.isEdit ? Tr.t("تعديل منتج المتجر", "Edit store product") : Tr.t("إضافة منتج للمتجر", "Add store product")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                    PillIconButton {
                        objectName: "closeSheetButton"
                        iconName: "x"
                        tooltip: Tr.t("إغلاق", "Close")
                        onClicked: root.close()
                    }
                }
                StoreImageBox {
                    objectName: "productImageBox"
                    Layout.alignment: Qt.AlignHCenter
                    tone: root.tone
                    iconName: "box"
                    source: sheet.imageUrl
                    size: 104
                    radius: 26
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.spacingM
                    AppButton {
                        objectName: "pickProductImageButton"
                        tint: root.tone
                        iconName: "image"
                        text: sheet.hasImage ? Tr.t("تغيير الصورة", "Change image") : Tr.t("إضافة صورة", "Add image")
                        onClicked: imageFiles.open()
                    }
                    PillIconButton {
                        objectName: "removeProductImageButton"
                        iconName: "trash"
                        tint: Theme.danger
                        enabled: sheet.hasImage
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: sheet.removeImage()
                    }
                }
                Caption { text: Tr.t("الربط مع مخزون المنتجات", "Linked stock product") }
                AbstractButton {
                    id: stockField
                    objectName: "stockProductField"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(50, stockText.implicitHeight + 24)
                    hoverEnabled: true
                    onClicked: productPicker.showRetailProductPicker(sheet.linkedRetailProductId)
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: stockField.hovered ? Theme.hover : Theme.fieldFill
                        border.width: 1
                        border.color: Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        AppIcon { Layout.leftMargin: 12; name: "link"; size: 18; color: root.tone }
                        Label {
                            id: stockText
                            textFormat: Text.PlainText
                            objectName: "stockProductText"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.stockText
                            color: sheet.hasStockLink ? Theme.text : Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        AppIcon { Layout.rightMargin: 12; name: "chevron-down"; size: 16; color: Theme.muted }
                    }
                }
                Caption { text: Tr.t("اسم المنتج في المتجر", "Store product name") }
                TextField {
                    id: nameField
                    objectName: "productNameField"
                    Layout.fillWidth: true
                    text: sheet.name
                    onTextEdited: sheet.name = text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    selectByMouse: true
                    horizontalAlignment: Text.AlignLeft
                    background: Rectangle {
                        implicitHeight: 46
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: nameField.activeFocus ? 2 : 1
                        border.color: nameField.activeFocus ? root.tone : Theme.surfaceBorder
                    }
                }
                Caption { text: Tr.t("وصف المنتج", "Product description") }
                TextArea {
                    id: descriptionField
                    objectName: "productDescriptionField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 78
                    Layout.maximumHeight: 122
                    wrapMode: TextEdit.Wrap
                    text: sheet.description
                    onTextChanged: if (text !== sheet.description) sheet.description = text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    horizontalAlignment: Text.AlignLeft
                    padding: 12
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: descriptionField.activeFocus ? 2 : 1
                        border.color: descriptionField.activeFocus ? root.tone : Theme.surfaceBorder
                    }
                }
                Caption { text: Tr.t("قسم المتجر", "Store category") }
                AppComboBox {
                    id: categoryBox
                    objectName: "productCategoryBox"
                    Layout.fillWidth: true
                    model: sheet.categoryOptions
                    textRole: "name"
                    currentIndex: sheet.categoryIndex
                    onActivated: (index) => sheet.categoryIndex = index
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                }
                SwitchRow {
                    objectName: "productVisibleSwitch"
                    iconName: "eye"
                    title: Tr.t("إظهار المنتج في المتجر", "Show product in store")
                    checked: sheet.isVisible
                    onToggled: (on) => sheet.isVisible = on
                }
                AppButton {
                    objectName: "saveProductButton"
                    Layout.fillWidth: true
                    tint: root.tone
                    iconName: sheet.saving ? "" : "check"
                    enabled: !sheet.saving
                    text: sheet.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ المنتج", "Save product")
                    onClicked: { root.forceActiveFocus(); sheet.save(); }
                }
            }
        }
    }
    FileDialog {
        id: imageFiles
        objectName: "productImageDialog"
        title: Tr.t("صورة المنتج", "Product image")
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff)"]
        onAccepted: sheet.pickImage(selectedFile)
    }
    RetailProductPicker {
        id: productPicker
        objectName: "productPicker"
        parent: Overlay.overlay
        onPicked: (id) => sheet.chooseStockProduct(id)
    }
}
