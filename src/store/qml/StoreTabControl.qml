import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The segments are built in the repeater's context of their own and reach the control by id.
// qmllint disable unqualified

// The dashboard's tabs: design, categories, products and orders; the selected one is filled
// in the store's colour.
Rectangle {
    id: tabs
    required property OnlineStoreAdminState adminState
    property color primary: Theme.accent

    objectName: "tabControl"
    implicitHeight: 48
    radius: Theme.radiusXxl
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    RowLayout {
        anchors.fill: parent
        anchors.margins: 4
        spacing: Theme.spacingXs
        Repeater {
            model: [
                {tab: OnlineStoreAdminState.Design, name: "designTabButton", ar: "التصميم", en: "Design"},
                {tab: OnlineStoreAdminState.Categories, name: "categoriesTabButton", ar: "الأقسام", en: "Categories"},
                {tab: OnlineStoreAdminState.Products, name: "productsTabButton", ar: "المنتجات", en: "Products"},
                {tab: OnlineStoreAdminState.Orders, name: "ordersTabButton", ar: "الطلبات", en: "Orders"}
            ]
            delegate: AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: tabs.adminState.selectedTab === segment.modelData.tab
                objectName: segment.modelData.name
                Layout.fillWidth: true
                Layout.fillHeight: true
                hoverEnabled: true
                onClicked: tabs.adminState.selectedTab = segment.modelData.tab
                background: Rectangle {
                    radius: Theme.radiusL
                    color: segment.selected ? tabs.primary : segment.hovered ? Theme.hover : Theme.transparent
                    Behavior on color { ColorAnimation { duration: 160 } }
                }
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: Tr.t(segment.modelData.ar, segment.modelData.en)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: segment.selected ? Theme.onColour : Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                }
            }
        }
    }
}
