import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The wallet under the banners: the balance and its currency, then Deposit, History and
// Recent orders. From 560 wide it is one row with long captions; narrower, the summary stands
// above the three buttons with short ones.
SoftCard {
    id: root
    required property ToolsStoreAccount account
    property bool compact: false
    readonly property bool oneRow: root.width >= 560

    padding: root.compact ? 14 : 18

    GridLayout {
        width: parent.width
        columns: root.oneRow ? 4 : 3
        columnSpacing: Theme.spacingL
        rowSpacing: Theme.spacingXl

        RowLayout {
            Layout.columnSpan: root.oneRow ? 1 : 3
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                implicitWidth: root.compact ? 40 : 46
                implicitHeight: implicitWidth
                radius: Theme.radiusL
                color: Theme.alpha(ToolsStorePalette.price, 0.12)
                AppIcon { anchors.centerIn: parent; name: "wallet"; size: 22; color: ToolsStorePalette.price }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("رصيد الحساب", "Account balance")
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "walletBalance"
                    Layout.fillWidth: true
                    text: root.account.balanceText
                    horizontalAlignment: Text.AlignLeft
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: root.compact ? 20 * Theme.textScale : 24 * Theme.textScale
                    font.weight: Font.Black
                    color: Theme.titleText
                }
            }
        }
        // Wrapped: a disabled button sees no hover, and its tooltip says why it is disabled.
        Item {
            Layout.fillWidth: !root.oneRow
            Layout.preferredWidth: root.oneRow ? depositButton.implicitWidth : 1
            implicitWidth: depositButton.implicitWidth
            implicitHeight: depositButton.implicitHeight
            HoverHandler { id: depositHover }
            ToolTip.visible: depositHover.hovered
            ToolTip.text: root.account.depositTooltip
            AppButton {
                id: depositButton
                objectName: "depositButton"
                anchors.fill: parent
                tint: ToolsStorePalette.price
                enabled: root.account.depositsOpen
                text: root.oneRow ? Tr.t("إيداع رصيد", "Deposit balance") : Tr.t("إيداع", "Deposit")
                onClicked: root.account.openDeposit()
            }
        }
        AppButton {
            objectName: "historyButton"
            Layout.fillWidth: !root.oneRow
            Layout.preferredWidth: root.oneRow ? implicitWidth : 1
            outlined: true
            tint: ToolsStorePalette.price
            text: root.oneRow ? Tr.t("سجل الرصيد", "Balance history") : Tr.t("السجل", "History")
            onClicked: root.account.openWalletHistory()
        }
        AppButton {
            id: ordersButton
            objectName: "ordersButton"
            Layout.fillWidth: !root.oneRow
            Layout.preferredWidth: root.oneRow ? implicitWidth + (badge.visible ? badge.width + 6 : 0) : 1
            outlined: true
            tint: ToolsStorePalette.selection
            rightPadding: badge.visible ? badge.width + 20 : leftPadding
            text: root.oneRow ? Tr.t("آخر الطلبات", "Recent orders") : Tr.t("الطلبات", "Orders")
            onClicked: root.account.openOrders()
            Rectangle {
                id: badge
                objectName: "ordersBadge"
                visible: root.account.ordersCount > 0
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(20, badgeLabel.implicitWidth + 10)
                height: 20
                radius: Theme.radiusM
                color: ToolsStorePalette.selection
                Label {
                    id: badgeLabel
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.account.ordersCount
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    font.weight: Font.Bold
                    color: Theme.onColour
                }
            }
        }
    }
}
