pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The orders the store's customers sent, as last read: a card each with the customer's chips,
// the note, the lines and the total. Customers' texts are shown as plain text only.
SoftCard {
    id: root
    objectName: "ordersTab"
    property color tone: Theme.accent

    component InfoChip: Rectangle {
        id: chip
        property string iconName
        property string label
        property bool tappable: false
        signal tapped()
        implicitWidth: Math.min(260, chipRow.implicitWidth + 20)
        implicitHeight: 30
        radius: 15
        color: chipArea.containsMouse && chip.tappable ? Theme.hover : Theme.transparent
        border.width: 1
        border.color: Theme.surfaceBorder
        RowLayout {
            id: chipRow
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: Theme.spacingS
            AppIcon { name: chip.iconName; size: 15; color: Theme.textSecondary }
            Label {
                Layout.fillWidth: true
                Layout.maximumWidth: 220
                text: chip.label
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        MouseArea {
            id: chipArea
            anchors.fill: parent
            enabled: chip.tappable
            hoverEnabled: true
            cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: chip.tapped()
        }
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
                text: Tr.t("طلبات المتجر", "Store orders")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
            }
            AppButton {
                id: refresh
                objectName: "refreshOrdersButton"
                outlined: true
                tint: root.tone
                enabled: !StoreOps.orders.isLoadingOnlineStoreOrders
                iconName: StoreOps.orders.isLoadingOnlineStoreOrders ? "" : "refresh"
                text: Tr.t("تحديث", "Refresh")
                onClicked: StoreOps.orders.requestRefreshOnlineStoreOrders(true)
                Spinner {
                    visible: StoreOps.orders.isLoadingOnlineStoreOrders
                    anchors.verticalCenter: parent.verticalCenter
                    x: refresh.leftPadding
                    size: 16
                    color: root.tone
                }
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("تظهر هنا الطلبات التي يرسلها العميل من المتجر الإلكتروني. يتم إرسال نفس الطلب إلى واتساب أيضاً.",
                       "Orders submitted from the online store appear here. The same order is also sent to WhatsApp.")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
        }
        Spinner {
            objectName: "ordersLoading"
            visible: StoreCatalogOps.ordersContent === StoreCatalogOps.Loading
            Layout.alignment: Qt.AlignHCenter
            size: 28
            color: root.tone
        }
        StoreEmptyState {
            objectName: "ordersEmpty"
            visible: StoreCatalogOps.ordersContent === StoreCatalogOps.Empty
            tone: root.tone
            iconName: "file-text"
            title: Tr.t("لا توجد طلبات بعد", "No orders yet")
            message: Tr.t("عندما يرسل العميل طلبه من المتجر سيظهر هنا مع بياناته وعناصر الطلب.",
                          "When a customer submits an order, it will appear here with customer and item details.")
        }
        Repeater {
            model: StoreCatalogOps.orderRows
            delegate: Rectangle {
                id: card
                required property int index
                required property string orderId
                required property string dateText
                required property string customerName
                required property string customerPhone
                required property string customerAddress
                required property string customerNote
                required property var lines
                required property string moneyText
                objectName: "orderCard" + card.index
                Layout.fillWidth: true
                implicitHeight: cardColumn.implicitHeight + 28
                radius: Theme.radiusTile
                color: Theme.raised
                border.width: 1
                border.color: Theme.surfaceBorder
                ColumnLayout {
                    id: cardColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: Theme.spacingL
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: Theme.radiusL
                            color: Theme.alpha(root.tone, 0.12)
                            AppIcon { anchors.centerIn: parent; name: "file-text"; size: 20; color: root.tone }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: "\u2066" + card.orderId + "\u2069"
                                textFormat: Text.PlainText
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
                                text: card.dateText
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySmall
                            }
                        }
                        Rectangle {
                            implicitWidth: newBadge.implicitWidth + 20
                            implicitHeight: 26
                            radius: 13
                            color: Theme.alpha(Theme.success, 0.14)
                            Label {
                                id: newBadge
                                anchors.centerIn: parent
                                text: Tr.t("جديد", "New")
                                color: Theme.success
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacingM
                        InfoChip { iconName: "user"; label: card.customerName }
                        InfoChip {
                            objectName: "orderPhone" + card.index
                            visible: card.customerPhone.length > 0
                            iconName: "smartphone"
                            label: card.customerPhone
                            tappable: true
                            onTapped: StoreCatalogOps.openOrderPhone(card.customerPhone)
                        }
                        InfoChip { iconName: "map-pin"; label: card.customerAddress }
                    }
                    Label {
                        visible: card.customerNote.length > 0
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: card.customerNote
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: card.lines
                        delegate: RowLayout {
                            id: line
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: Theme.spacingM
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: line.modelData.name
                                textFormat: Text.PlainText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: line.modelData.quantityText
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("الإجمالي", "Total")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                        }
                        Label {
                            objectName: "orderTotal" + card.index
                            text: card.moneyText
                            textFormat: Text.PlainText
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }
    }
}
