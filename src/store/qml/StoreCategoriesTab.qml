pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The store's categories: one row each with its picture, name and visibility, edit and
// delete (asked first); the empty state while there is none.
SoftCard {
    id: root
    objectName: "categoriesTab"
    property color tone: Theme.accent

    function openSheet(categoryId) {
        Navigator.openStableFormPage("qrc:/Korvanta/Store/StoreCategorySheet.qml", {categoryId: categoryId || ""}, null);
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
                text: Tr.t("إدارة الأقسام", "Manage categories")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
            }
            AppButton {
                objectName: "addCategoryButton"
                outlined: true
                tint: root.tone
                iconName: "plus"
                text: Tr.t("قسم", "Category")
                onClicked: root.openSheet("")
            }
        }
        StoreEmptyState {
            objectName: "categoriesEmpty"
            visible: StoreCatalogOps.categoryRows.count === 0
            tone: root.tone
            iconName: "grid-pattern"
            title: Tr.t("لا توجد أقسام بعد", "No categories yet")
            message: Tr.t("أضف أقسام المتجر ويمكنك وضع صورة لكل قسم.", "Add store categories and set an image for each one.")
        }
        Repeater {
            model: StoreCatalogOps.categoryRows
            delegate: Rectangle {
                id: row
                required property int index
                required property string id
                required property string name
                required property string stateText
                required property string imageUrl
                objectName: "categoryRow" + row.index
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
                    StoreImageBox { tone: root.tone; iconName: "grid-pattern"; source: row.imageUrl; size: 58 }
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
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: row.stateText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                        }
                    }
                    PillIconButton {
                        objectName: "editCategory" + row.index
                        iconName: "pencil"
                        tint: root.tone
                        tooltip: Tr.t("تعديل", "Edit")
                        onClicked: root.openSheet(row.id)
                    }
                    PillIconButton {
                        objectName: "deleteCategory" + row.index
                        iconName: "trash"
                        tint: Theme.danger
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: confirm.ask(Tr.t("حذف القسم", "Delete category"),
                                               Tr.t("سيتم حذف القسم من المتجر فقط، ولن يتم حذف منتجات المخزون.",
                                                    "This removes the category from the store only. Stock products remain untouched."),
                                               () => StoreCatalogOps.deleteCategory(row.id))
                    }
                }
            }
        }
    }
    DeleteConfirmDialog { id: confirm; objectName: "confirmDeleteCategory"; parent: Overlay.overlay }
}
