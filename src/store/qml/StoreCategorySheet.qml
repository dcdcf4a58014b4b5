import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// Adds a store category (empty categoryId) or edits one: its exactly 512 × 512 picture, its
// name and whether the store shows it. Closes with true once saved.
AppPage {
    id: root
    objectName: "storeCategorySheet"
    property string categoryId

    OnlineStoreCategorySheetState {
        id: sheet
        objectName: "categorySheet"
        catalog: StoreCatalogOps
        onSaved: root.close(true)
    }
    Component.onCompleted: sheet.load(root.categoryId)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    readonly property color tone: StoreOps.primaryColor

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, panel.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        SoftCard {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            width: Math.min(scroller.width - 40, 560)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXxl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        objectName: "categorySheetTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: sheet.isEdit ? Tr.t("تعديل القسم", "Edit category") : Tr.t("إضافة قسم", "Add category")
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
                    objectName: "categoryImageBox"
                    Layout.alignment: Qt.AlignHCenter
                    tone: root.tone
                    iconName: "grid-pattern"
                    source: sheet.imageUrl
                    size: 92
                    radius: 24
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.spacingM
                    AppButton {
                        objectName: "pickCategoryImageButton"
                        tint: root.tone
                        iconName: "image"
                        text: sheet.hasImage ? Tr.t("تغيير الصورة", "Change image") : Tr.t("إضافة صورة", "Add image")
                        onClicked: imageFiles.open()
                    }
                    PillIconButton {
                        objectName: "removeCategoryImageButton"
                        iconName: "trash"
                        tint: Theme.danger
                        enabled: sheet.hasImage
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: sheet.removeImage()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("اسم القسم", "Category name")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.DemiBold
                }
                TextField {
                    id: nameField
                    objectName: "categoryNameField"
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
                SwitchRow {
                    objectName: "categoryVisibleSwitch"
                    iconName: "eye"
                    title: Tr.t("إظهار القسم في المتجر", "Show category in store")
                    checked: sheet.isVisible
                    onToggled: (on) => sheet.isVisible = on
                }
                AppButton {
                    objectName: "saveCategoryButton"
                    Layout.fillWidth: true
                    tint: root.tone
                    iconName: sheet.saving ? "" : "check"
                    enabled: !sheet.saving
                    text: sheet.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ", "Save")
                    onClicked: { root.forceActiveFocus(); sheet.save(); }
                }
            }
        }
    }
    FileDialog {
        id: imageFiles
        objectName: "categoryImageDialog"
        title: Tr.t("صورة القسم", "Category image")
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff)"]
        onAccepted: sheet.pickImage(selectedFile)
    }
}
