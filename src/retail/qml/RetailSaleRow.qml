import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One sale of the sales log: the receipt and its date, items, customer and returned badge in
// the middle, the net total, the debt and the net profit at the end. Click or Enter opens it.
AbstractButton {
    id: root
    property string receiptText
    property string metaText
    property string customerText
    property string returnedText
    property string netTotalText
    property string debtText
    property string profitText
    property bool profitNegative: false

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 14
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: 20
        color: root.hovered ? Theme.raised : Theme.card
        border.width: root.activeFocus ? 1.6 : 0.6
        border.color: root.activeFocus ? Theme.accent : Theme.cardBorder
    }

    contentItem: RowLayout {
        spacing: Theme.spacingXl
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignTop
            radius: Theme.radiusL
            color: Theme.alpha(Theme.sky, Theme.isDark ? 0.22 : 0.12)
            AppIcon { anchors.centerIn: parent; name: "file-text"; size: 19; color: Theme.sky }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                textFormat: Text.PlainText
                objectName: "saleReceipt"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.receiptText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.metaText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.customerText.length > 0
                horizontalAlignment: Text.AlignLeft
                text: root.customerText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "returnedBadge"
                visible: root.returnedText.length > 0
                Layout.preferredWidth: badge.implicitWidth + 16
                Layout.preferredHeight: badge.implicitHeight + 6
                radius: Theme.radiusS
                color: Theme.alpha(Theme.alert, Theme.isDark ? 0.22 : 0.1)
                Label {
                    id: badge
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.returnedText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                    color: Theme.alert
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Label {
                textFormat: Text.PlainText
                objectName: "saleNetTotal"
                Layout.alignment: Qt.AlignRight
                text: root.netTotalText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                objectName: "saleDebt"
                Layout.alignment: Qt.AlignRight
                visible: root.debtText.length > 0
                text: root.debtText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                font.weight: Font.Bold
                color: Theme.alert
            }
            Label {
                textFormat: Text.PlainText
                objectName: "saleProfit"
                Layout.alignment: Qt.AlignRight
                text: root.profitText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                font.weight: Font.Bold
                color: root.profitNegative ? Theme.alert : Theme.success
            }
        }
    }
}
