pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The Customers section: the search over the grid of customer cards. A card opens the
// customer's page; its pencil the customer form, its bin the delete question. The search text
// lives in the controller, so it survives leaving the section.
AppPage {
    id: root
    objectName: "customersPage"

    readonly property string formPage: "qrc:/Korvanta/Receivables/CustomerFormPage.qml"
    readonly property string detailsPage: "qrc:/Korvanta/Receivables/CustomerDetailsPage.qml"

    CustomersPageState {
        id: page
        objectName: "pageState"
        operations: CustomerOps
    }

    // The row's customer as the pages take it: customerId, name, phone.
    function customerProperties(row, extra) {
        const c = page.customerAt(row);
        const out = extra || {};
        for (const key of ["customerId", "name", "phone"])
            out[key === "customerId" ? key : "customer" + key.charAt(0).toUpperCase() + key.slice(1)] = c[key];
        return out;
    }
    function openDetails(row) {
        Navigator.push(root.detailsPage, root.customerProperties(row, {}), {});
    }
    function openEdit(row) {
        Navigator.push(root.formPage, root.customerProperties(row, {editing: true}),
                       {fromBottom: true, duration: 320});
    }
    function askDelete(row) {
        question.ask(Tr.t("حذف العميل", "Delete Customer"), page.deleteQuestion(row), Tr.t("إلغاء", "Cancel"),
                     Tr.t("حذف", "Delete"), "trash-2", Theme.alert, () => page.deleteCustomer(row));
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: Theme.spacingXl

        SoftCard {
            Layout.fillWidth: true
            padding: 12
            contentItem: TextField {
                id: search
                objectName: "customerSearchField"
                text: page.query
                placeholderText: Tr.t("بحث بالاسم أو رقم الهاتف", "Search by name or phone")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                color: Theme.text
                placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                selectByMouse: true
                horizontalAlignment: Text.AlignLeft
                leftPadding: search.LayoutMirroring.enabled ? 14 : 44
                rightPadding: search.LayoutMirroring.enabled ? 44 : 14
                topPadding: 12
                bottomPadding: 12
                onTextEdited: page.query = search.text
                Keys.onDownPressed: grid.forceActiveFocus()
                background: Rectangle {
                    radius: Theme.fieldRadius
                    color: Theme.fieldFill
                    border.width: search.activeFocus ? 1.6 : 1
                    border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
                }
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: search.activeFocus ? Theme.accent : Theme.muted
                }
            }
        }

        EmptyState {
            objectName: "customersEmpty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.isEmpty
            icon: "user"
            message: Tr.t("لا يوجد عملاء بعد", "No customers yet")
        }

        GridView {
            id: grid
            objectName: "customersGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.isEmpty
            clip: true
            model: page.customers
            readonly property int columns: page.columnsForWidth(grid.width)
            // Cells keep their proportion, but never below what a card needs to show its lines.
            cellWidth: Math.floor(grid.width / grid.columns)
            cellHeight: Math.max(Math.floor(grid.cellWidth / page.cellAspectForWidth(grid.width)), 168)
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            Keys.onReturnPressed: root.openDetails(grid.currentIndex)
            Keys.onEnterPressed: root.openDetails(grid.currentIndex)
            Keys.onDeletePressed: root.askDelete(grid.currentIndex)
            highlightFollowsCurrentItem: false
            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property string phone
                required property int repairsCount
                required property int purchasesCount
                required property int receiptsCount
                required property string paidText
                required property string purchasesText
                required property string remainingText
                required property bool isDue
                width: grid.cellWidth
                height: grid.cellHeight
                CustomerCard {
                    objectName: "customerCard"
                    x: 6
                    y: 6
                    width: cell.width - 12
                    height: cell.height - 12
                    focus: cell.GridView.isCurrentItem
                    name: cell.name
                    phone: cell.phone
                    repairsCount: cell.repairsCount
                    purchasesCount: cell.purchasesCount
                    receiptsCount: cell.receiptsCount
                    paidText: cell.paidText
                    purchasesText: cell.purchasesText
                    remainingText: cell.remainingText
                    isDue: cell.isDue
                    onTapped: root.openDetails(cell.index)
                    onEditRequested: root.openEdit(cell.index)
                    onDeleteRequested: root.askDelete(cell.index)
                }
            }
        }
    }

    CustomerQuestionDialog { id: question; objectName: "customerQuestion" }
}
