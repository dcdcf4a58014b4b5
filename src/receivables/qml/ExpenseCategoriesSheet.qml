import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables

// The delegates read the page's ids; Qt 6.4 builds a bound delegate only when every id it
// reads is passed in, so the file stays unbound and the unqualified-access check is off.
// qmllint disable unqualified

// The categories manager: a sheet from the bottom, 72% of the window's height, with one card
// per category and its number of expenses, rebuilt whenever the categories or the expenses
// change.
AppDialog {
    id: root
    required property ExpensesPageState pageState
    signal addRequested()
    signal editRequested(double categoryId)
    signal deleteRequested(double categoryId)

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    dim: true
    width: Math.min(720, windowWidth)
    height: Math.round(windowHeight * 0.72)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: Theme.spacingXl
            Label {
                objectName: "managerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إدارة الأقسام", "Manage categories")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            AppButton {
                objectName: "addCategoryButton"
                tint: Theme.caution
                iconName: "plus"
                text: Tr.t("قسم", "Category")
                onClicked: root.addRequested()
            }
        }
        ListView {
            id: list
            objectName: "categoryList"
            visible: count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            clip: true
            spacing: Theme.spacingL
            model: root.pageState.categoryRows
            ScrollBar.vertical: ScrollBar {}
            delegate: SoftCard {
                id: card
                required property var modelData
                width: ListView.view ? ListView.view.width : 0
                padding: 12
                contentItem: RowLayout {
                    spacing: Theme.spacingXl
                    AppIcon { name: "folder"; size: 22; color: Theme.caution }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Label {
                            textFormat: Text.PlainText
                            objectName: "categoryName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.name
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "categoryCount"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.countText
                            color: Theme.figureLabel
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                        }
                    }
                    PillIconButton {
                        objectName: "editCategoryButton"
                        iconName: "edit-pen"
                        tint: Theme.caution
                        tooltip: Tr.t("تعديل", "Edit")
                        Accessible.name: tooltip
                        onClicked: root.editRequested(card.modelData.categoryId)
                    }
                    PillIconButton {
                        objectName: "deleteCategoryButton"
                        iconName: "trash-can"
                        tint: Theme.danger
                        tooltip: Tr.t("حذف", "Delete")
                        Accessible.name: tooltip
                        onClicked: root.deleteRequested(card.modelData.categoryId)
                    }
                }
            }
        }
        EmptyState {
            objectName: "categoriesEmpty"
            visible: list.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            icon: "folder"
            message: Tr.t("أضف أول قسم للمصاريف", "Add the first expense category")
        }
    }
}
