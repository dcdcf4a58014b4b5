import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One market: its name and the time of its newest price with an open or closed pill, the sell
// and buy boxes with their change chips, and the spread line when both prices are there.
SoftCard {
    id: root
    // {name, dateText, isClosed, statusText, sellText, buyText, sellDelta, buyDelta, spreadText}
    property var card: ({})

    padding: 14
    contentItem: Column {
        spacing: Theme.spacingXl
        Item {
            width: parent.width
            height: 44
            Rectangle {
                id: tile
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40; radius: Theme.radiusL
                color: Theme.alpha(Theme.inspectionBlue, Theme.isDark ? 0.22 : 0.1)
                AppIcon { anchors.centerIn: parent; name: "building-bank"; size: 20; color: Theme.inspectionBlue }
            }
            Column {
                anchors.left: tile.right
                anchors.leftMargin: 10
                anchors.right: pill.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "marketName"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.card.name || ""
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Bold
                    color: Theme.titleText
                }
                Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.card.dateText || ""
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    color: Theme.muted
                }
            }
            Rectangle {
                id: pill
                objectName: "statusPill"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                readonly property color tone: root.card.isClosed ? Theme.caution : Theme.success
                width: status.implicitWidth + 20
                height: 26
                radius: 13
                color: Theme.alpha(pill.tone, Theme.isDark ? 0.22 : 0.12)
                Label {
                    id: status
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.card.statusText || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    font.weight: Font.Bold
                    color: Theme.ink(pill.tone)
                }
            }
        }
        Row {
            id: boxes
            width: parent.width
            spacing: Theme.spacingL
            TivranoPriceBox {
                objectName: "sellBox"
                width: (boxes.width - boxes.spacing) / 2
                label: Tr.t("بيع", "Sell")
                accent: Theme.danger
                price: root.card.sellText || ""
                delta: root.card.sellDelta || ({})
            }
            TivranoPriceBox {
                objectName: "buyBox"
                width: (boxes.width - boxes.spacing) / 2
                label: Tr.t("شراء", "Buy")
                accent: Theme.success
                price: root.card.buyText || ""
                delta: root.card.buyDelta || ({})
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "spreadLine"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.card.spreadText || ""
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            color: Theme.textSecondary
        }
    }
}
