import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Settings.Directories

// The delegates read the page's ids: unbound, as on the suppliers page.
// qmllint disable unqualified

// One categories page for both scopes (`isRetail`): the header card, one card per known
// category with its linked items and its edit and delete, or the empty card with its add.
AppPage {
    id: root
    property bool isRetail: false
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    CategoriesManagementState {
        id: page
        objectName: "pageState"
        operations: CategoryOps
        isRetail: root.isRetail
    }

    function addCategory() {
        editor.currentName = "";
        editor.title = Tr.t("إضافة تصنيف", "Add category");
        editor.confirmText = Tr.t("إضافة", "Add");
        editor.focusFirst = true;
        editor.show("", "");
    }
    function renameCategory(name) {
        editor.currentName = name;
        editor.title = Tr.t("تعديل التصنيف", "Edit category");
        editor.confirmText = Tr.t("حفظ", "Save");
        editor.focusFirst = false;
        editor.show(name, "");
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        root.close();
    }
    Component.onCompleted: addButton.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingXl
                PillIconButton {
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
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: page.title
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    id: addButton
                    objectName: "addCategoryButton"
                    iconName: "plus"
                    active: true
                    tooltip: Tr.t("إضافة تصنيف", "Add category")
                    onClicked: root.addCategory()
                    Keys.onReturnPressed: root.addCategory()
                }
            }
        }

        ListView {
            id: list
            objectName: "categoryList"
            Layout.fillWidth: true
            Layout.maximumWidth: 900
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingL
            topMargin: 20
            bottomMargin: 24
            leftMargin: 20
            rightMargin: 20
            model: page.categories
            header: Column {
                width: list.width - 40
                bottomPadding: 10
                spacing: Theme.spacingL
                SoftCard {
                    objectName: "categoriesHeaderCard"
                    width: parent.width
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        AppIcon { name: "layers"; size: 22; color: Theme.accent }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: page.headerText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                        }
                    }
                }
                SoftCard {
                    objectName: "categoriesEmpty"
                    width: parent.width
                    visible: page.categories.length === 0
                    contentItem: ColumnLayout {
                        EmptyState {
                            Layout.fillWidth: true
                            icon: "layers"
                            message: Tr.t("لا توجد تصنيفات محفوظة بعد", "No saved categories yet")
                        }
                        AppButton {
                            objectName: "emptyAddCategoryButton"
                            Layout.fillWidth: true
                            iconName: "plus"
                            text: Tr.t("إضافة تصنيف", "Add category")
                            onClicked: root.addCategory()
                            Keys.onReturnPressed: root.addCategory()
                        }
                    }
                }
            }
            delegate: SoftCard {
                id: card
                required property var modelData
                objectName: "categoryCard"
                width: list.width - 40
                contentItem: RowLayout {
                    spacing: Theme.spacingL
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Label {
                            textFormat: Text.PlainText
                            objectName: "categoryName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: card.modelData.name
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.Bold
                            color: Theme.titleText
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "categoryUsage"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.linkedText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                    }
                    PillIconButton {
                        objectName: "editCategoryButton"
                        iconName: "pencil"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("تعديل", "Edit")
                        onClicked: root.renameCategory(card.modelData.name)
                        Keys.onReturnPressed: root.renameCategory(card.modelData.name)
                    }
                    PillIconButton {
                        objectName: "deleteCategoryButton"
                        iconName: "trash"
                        tint: Theme.alert
                        tooltip: Tr.t("حذف", "Delete")
                        onClicked: remover.ask(card.modelData.name, page.deleteQuestion(card.modelData.name))
                        Keys.onReturnPressed: remover.ask(card.modelData.name, page.deleteQuestion(card.modelData.name))
                    }
                }
            }
        }
    }

    DirectoryEditorDialog {
        id: editor
        objectName: "categoryDialog"
        property string currentName
        firstIcon: "layers"
        firstHint: Tr.t("اسم التصنيف", "Category name")
        onConfirmed: (first) => {
            if (editor.currentName.length > 0)
                page.rename(first, editor.currentName);
            else
                page.add(first);
        }
        onClosed: addButton.forceActiveFocus()
    }
    DirectoryDeleteDialog {
        id: remover
        objectName: "deleteCategoryDialog"
        title: Tr.t("حذف التصنيف", "Delete category")
        onConfirmed: (name) => page.remove(name)
        onClosed: addButton.forceActiveFocus()
    }
}
