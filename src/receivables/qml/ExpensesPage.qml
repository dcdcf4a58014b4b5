import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The list's header and delegates read the page's ids. Qt 6.4 will not build a list's header
// as a bound component, so the page stays unbound and the linter's unqualified-access check
// is off for it.
// qmllint disable unqualified

// The workshop's expenses: this month's total and the active count, today's total, the
// categories and the upcoming count, the search box, the category chips and one card per
// expense. Embedded in the shell's pane it starts with an "Add expense" button; pushed on its
// own it has a title bar and a floating "Expense" button.
AppPage {
    id: root
    objectName: "expensesPage"

    ExpensesPageState {
        id: page
        objectName: "pageState"
        operations: ExpenseOps
    }

    function openExpenseSheet(expenseId) {
        if (!page.hasCategories) {
            Navigator.showSnack(Tr.t("أضف قسماً أولاً", "Add a category first"),
                                Tr.t("المصروف يجب أن يرتبط بقسم مثل إيجار أو رواتب.",
                                     "An expense must belong to a category such as rent or salaries."), false);
            root.openCategorySheet(0);
            return;
        }
        Navigator.openStableFormPage(Qt.resolvedUrl("ExpenseFormPage.qml"), {expenseId: expenseId || 0});
    }
    // The manager sheet floats above every page, so it steps aside while the form is open
    // and comes back when the form closes.
    function openCategorySheet(categoryId, fromManager) {
        if (fromManager)
            manager.close();
        Navigator.openStableFormPage(Qt.resolvedUrl("ExpenseCategoryFormPage.qml"), {categoryId: categoryId || 0},
                                     fromManager ? (() => manager.open()) : null);
    }
    function openCategoriesManager() {
        manager.open();
    }
    function confirmDeleteExpense(expenseId) {
        confirm.ask(Tr.t("حذف المصروف", "Delete expense"),
                    Tr.t("سيتم حذف هذا المصروف من السجلات.", "This expense will be removed from records."),
                    () => page.deleteExpense(expenseId));
    }
    function confirmDeleteCategory(categoryId) {
        confirm.ask(Tr.t("حذف القسم", "Delete category"),
                    Tr.t("سيتم حذف القسم وكل المصاريف المرتبطة به.", "This will delete the category and all linked expenses."),
                    () => page.deleteCategory(categoryId));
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
        Rectangle {
            objectName: "titleBar"
            visible: !root.embedded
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
                    Accessible.name: tooltip
                    onClicked: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                AppIcon { name: "wallet"; size: 22; color: Theme.caution }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("المصاريف", "Expenses")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
            }
        }

        ListView {
            id: list
            objectName: "expenseList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 1080
            Layout.alignment: Qt.AlignHCenter
            clip: true
            spacing: Theme.spacingL
            topMargin: root.embedded ? 16 : 20
            bottomMargin: root.embedded ? 24 : 96
            leftMargin: 20
            rightMargin: 20
            boundsBehavior: Flickable.StopAtBounds
            model: page.cards
            // No current card: a current item takes the focus inside the list, which would
            // pull it away from the search box in the header at every keystroke.
            currentIndex: -1
            keyNavigationEnabled: false
            ScrollBar.vertical: ScrollBar {}

            header: ColumnLayout {
                width: list.width - list.leftMargin - list.rightMargin
                spacing: Theme.spacingXxl

                AppButton {
                    objectName: "addExpenseButton"
                    visible: root.embedded
                    Layout.fillWidth: true
                    tint: Theme.caution
                    iconName: "plus-circle"
                    text: Tr.t("إضافة مصروف", "Add expense")
                    onClicked: root.openExpenseSheet(0)
                }

                // The month's banner.
                Rectangle {
                    objectName: "monthBanner"
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 40
                    radius: Theme.cardRadius
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.caution }
                        GradientStop { position: 1; color: Theme.cautionDeep }
                    }
                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: Theme.spacingXxxl
                        Rectangle {
                            Layout.preferredWidth: 52
                            Layout.preferredHeight: 52
                            radius: Theme.radiusXxl
                            color: Theme.alpha(Theme.onColour, 0.18)
                            AppIcon { anchors.centerIn: parent; name: "banknote"; size: 26; color: Theme.onColour }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t("مصاريف هذا الشهر", "This month expenses")
                                color: Theme.alpha(Theme.onColour, 0.86)
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.DemiBold
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "monthTotal"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: page.monthTotalText
                                color: Theme.onColour
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.headlineSmall
                                font.weight: Font.Black
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "activeCount"
                            text: String(page.activeCount)
                            color: Theme.onColour
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.headlineSmall
                            font.weight: Font.Black
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    DebtMetricTile {
                        objectName: "todayTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "calendar-today"
                        label: Tr.t("اليوم", "Today")
                        value: page.todayTotalText
                    }
                    DebtMetricTile {
                        objectName: "categoriesTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "folder"
                        label: Tr.t("الأقسام", "Categories")
                        value: String(page.categoryCount)
                    }
                    DebtMetricTile {
                        objectName: "upcomingTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "clock"
                        label: Tr.t("قادمة", "Upcoming")
                        value: String(page.upcomingCount)
                    }
                }

                ExpenseSearchField {
                    objectName: "expenseSearchField"
                    Layout.fillWidth: true
                    pageState: page
                }

                // The category filter.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("فلترة حسب القسم", "Filter by category")
                        color: Theme.figureLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.DemiBold
                    }
                    AbstractButton {
                        id: manageButton
                        objectName: "manageCategoriesButton"
                        hoverEnabled: true
                        padding: 6
                        onClicked: root.openCategoriesManager()
                        contentItem: RowLayout {
                            spacing: Theme.spacingS
                            AppIcon { name: "sliders"; size: 16; color: Theme.caution }
                            Label {
                                text: Tr.t("إدارة", "Manage")
                                color: Theme.caution
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                        }
                        background: Rectangle {
                            radius: Theme.radiusM
                            color: manageButton.hovered ? Theme.alpha(Theme.caution, 0.1) : Theme.transparent
                        }
                    }
                }
                Flickable {
                    objectName: "categoryChips"
                    Layout.fillWidth: true
                    Layout.preferredHeight: chipRow.implicitHeight
                    contentWidth: chipRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: chipRow
                        spacing: Theme.spacingM
                        Repeater {
                            model: page.categoryChips
                            delegate: ExpenseCategoryChip {
                                required property var modelData
                                required property int index
                                objectName: "categoryChip" + index
                                label: modelData.label
                                count: modelData.count
                                selected: modelData.selected
                                hasLongPress: modelData.categoryId > 0
                                onClicked: page.chooseCategory(modelData.categoryId)
                                onLongPressed: root.openCategorySheet(modelData.categoryId)
                            }
                        }
                    }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    title: Tr.t("المصاريف", "Expenses")
                    color: Theme.caution
                }
            }

            delegate: ExpenseCard {
                width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
                onEditRequested: root.openExpenseSheet(expenseId)
                onActiveToggleRequested: (active) => page.setExpenseActive(expenseId, active)
                onDeleteRequested: root.confirmDeleteExpense(expenseId)
            }

            footer: Item {
                width: list.width - list.leftMargin - list.rightMargin
                height: list.count === 0 ? emptyCard.implicitHeight + 10 : 0
                SoftCard {
                    id: emptyCard
                    objectName: "emptyCard"
                    visible: list.count === 0
                    y: 10
                    width: parent.width
                    contentItem: EmptyState {
                        objectName: "expensesEmpty"
                        icon: "banknote"
                        message: page.emptyText
                    }
                }
            }
        }
    }

    // The floating "Expense" button of the page of its own.
    AbstractButton {
        id: fab
        objectName: "expenseFab"
        visible: !root.embedded
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        hoverEnabled: true
        leftPadding: 20
        rightPadding: 22
        topPadding: 14
        bottomPadding: 14
        onClicked: root.openExpenseSheet(0)
        contentItem: RowLayout {
            spacing: Theme.spacingM
            AppIcon { name: "plus"; size: 20; color: Theme.onColour }
            Label {
                text: Tr.t("مصروف", "Expense")
                color: Theme.onColour
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Black
            }
        }
        background: Rectangle {
            radius: Theme.radiusTile
            color: fab.down ? Qt.darker(Theme.caution, 1.1) : fab.hovered ? Qt.lighter(Theme.caution, 1.05) : Theme.caution
        }
    }

    ExpenseCategoriesSheet {
        id: manager
        objectName: "categoriesManager"
        pageState: page
        onAddRequested: root.openCategorySheet(0, true)
        onEditRequested: (categoryId) => root.openCategorySheet(categoryId, true)
        onDeleteRequested: (categoryId) => root.confirmDeleteCategory(categoryId)
    }

    DeleteConfirmDialog { id: confirm; objectName: "confirmDelete"; iconName: "trash-can" }
}
