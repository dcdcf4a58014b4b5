import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The rows read the dialog's state through the popup's id.
// qmllint disable unqualified

// Recent orders: each with its status chip, total, delivery e-mail and, once finished, its
// result with a copy button. The state refreshes itself; the header's Refresh asks at once.
ToolsStoreDialogFrame {
    id: root
    required property ToolsStoreAccount account
    readonly property ToolsStoreOrdersDialogState orders: root.account.ordersDialog

    objectName: "ordersDialog"
    maxWidth: 760
    onOrdersChanged: root.orders ? root.open() : root.close()
    onClosed: if (root.orders) root.account.closeOrders()

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        ToolsStoreDialogHeader {
            Layout.fillWidth: true
            icon: "package"
            title: Tr.t("آخر الطلبات", "Recent orders")
            subtitle: root.orders ? root.orders.countText : ""
            refreshing: root.orders ? root.orders.refreshing : false
            onRefreshRequested: root.orders.refresh()
            onCloseRequested: root.close()
        }
        ToolsStoreCenteredState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.orders && root.orders.rows.length === 0
            icon: "inbox"
            title: Tr.t("لا توجد طلبات بعد", "No orders yet")
            message: ""
        }
        ListView {
            objectName: "ordersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.orders && root.orders.rows.length > 0
            clip: true
            spacing: Theme.spacingL
            topMargin: 16
            bottomMargin: 16
            leftMargin: 16
            rightMargin: 16
            model: root.orders ? root.orders.rows : []
            delegate: Rectangle {
                id: orderRow
                required property var modelData
                width: ListView.view.width - 32
                implicitHeight: rowColumn.implicitHeight + 26
                radius: Theme.radiusM
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.05) : Theme.card
                border.width: 1
                border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : ToolsStorePalette.ringLight
                ColumnLayout {
                    id: rowColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 13
                    spacing: Theme.spacingL
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: Theme.radiusM
                            color: Theme.alpha(orderRow.modelData.statusColor, 0.11)
                            AppIcon {
                                anchors.centerIn: parent
                                name: orderRow.modelData.completed ? "check" : "package"
                                size: 20
                                color: orderRow.modelData.statusColor
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                Layout.fillWidth: true
                                text: orderRow.modelData.serviceName
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Black
                                color: Theme.text
                            }
                            Label {
                                Layout.fillWidth: true
                                text: orderRow.modelData.metaLine
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Theme.labelMedium
                                color: Theme.muted
                            }
                        }
                        Rectangle {
                            implicitWidth: chip.implicitWidth + 20
                            implicitHeight: chip.implicitHeight + 10
                            radius: height / 2
                            color: Theme.alpha(orderRow.modelData.statusColor, 0.10)
                            Label {
                                id: chip
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: orderRow.modelData.statusLabel
                                font.pixelSize: Theme.labelMedium
                                font.weight: Font.Bold
                                color: orderRow.modelData.statusColor
                            }
                        }
                    }
                    ToolsStoreNoticeBox {
                        Layout.fillWidth: true
                        visible: orderRow.modelData.email.length > 0
                        icon: "send"
                        tone: ToolsStorePalette.selection
                        text: orderRow.modelData.emailLine
                        detail: orderRow.modelData.email
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        visible: orderRow.modelData.result.length > 0
                        implicitHeight: resultRow.implicitHeight + 16
                        radius: Theme.radiusM
                        color: Theme.alpha(orderRow.modelData.statusColor, 0.08)
                        RowLayout {
                            id: resultRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.margins: 10
                            TextEdit {
                                Layout.fillWidth: true
                                readOnly: true
                                selectByMouse: true
                                text: orderRow.modelData.result
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.WrapAnywhere
                                LayoutMirroring.enabled: false
                                horizontalAlignment: Tr.isRightToLeft ? Text.AlignRight : Text.AlignLeft
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: orderRow.modelData.statusColor
                            }
                            PillIconButton {
                                objectName: "copyResult"
                                iconName: "copy"
                                tint: orderRow.modelData.statusColor
                                tooltip: Tr.t("نسخ النتيجة", "Copy result")
                                onClicked: root.orders.copyResult(orderRow.modelData.result)
                            }
                        }
                    }
                }
            }
        }
    }
}
