import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail

// One retail product: the state colour (red when low), code, category and location lines,
// the badge, the box of quantity, prices, sold units and unit margin, the note, the date of
// the last change and the four actions.
SoftCard {
    id: root
    property string name
    property string skuText
    property string categoryText
    property string locationText
    property bool isLow
    property string badgeText
    property string quantityText
    property string minText
    property string stockValueText
    property string costText
    property string sellText
    property string soldText
    property string marginText
    property bool marginNegative
    property string note
    property string dateText
    readonly property color stateTint: root.isLow ? Theme.alert : Theme.accent

    signal purchaseRequested()
    signal barcodeRequested()
    signal editRequested()
    signal deleteRequested()

    padding: 14
    contentItem: ColumnLayout {
        spacing: Theme.spacingM
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignTop
                radius: Theme.radiusL
                color: Theme.alpha(root.stateTint, 0.14)
                AppIcon { anchors.centerIn: parent; name: root.isLow ? "warning" : "box"; size: 20; color: root.stateTint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label {
                    textFormat: Text.PlainText
                    objectName: "productName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.name
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.ExtraBold
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                Repeater {
                    model: [root.skuText, root.categoryText, root.locationText]
                    delegate: Label {
                        textFormat: Text.PlainText
                        required property string modelData
                        Layout.fillWidth: true
                        visible: modelData.length > 0
                        horizontalAlignment: Text.AlignLeft
                        text: modelData
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: badge.implicitWidth + 18
                implicitHeight: 24
                radius: Theme.radiusL
                color: Theme.alpha(root.stateTint, 0.14)
                Label {
                    id: badge
                    textFormat: Text.PlainText
                    objectName: "stateBadge"
                    anchors.centerIn: parent
                    text: root.badgeText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    font.weight: Font.Bold
                    color: root.stateTint
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: figures.implicitHeight + 16
            radius: Theme.radiusL
            color: Theme.alpha(root.stateTint, Theme.isDark ? 0.12 : 0.07)
            GridLayout {
                id: figures
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                columns: 3
                rowSpacing: Theme.spacingXs
                columnSpacing: Theme.spacingL
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignLeft
                    text: root.quantityText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.Bold
                    color: root.stateTint
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignLeft
                    text: root.minText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "stockValue"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignRight
                    text: root.stockValueText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.Bold
                    color: Theme.text
                    elide: Text.ElideLeft
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignLeft
                    text: root.costText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignLeft
                    text: root.sellText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "soldUnits"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignRight
                    text: root.soldText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.DemiBold
                    color: Theme.text
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "unitMargin"
                    Layout.columnSpan: 3
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.marginText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.Bold
                    color: root.marginNegative ? Theme.alert : Theme.success
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.note.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.note
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            AppIcon { name: "calendar"; size: 14; color: Theme.muted }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.dateText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.muted
                elide: Text.ElideRight
            }
            PillIconButton { objectName: "purchaseAction"; iconName: "cart-plus"; tint: Theme.success; tooltip: Tr.t("تسجيل شراء", "Record purchase"); onClicked: root.purchaseRequested(); Keys.onReturnPressed: root.purchaseRequested() }
            PillIconButton { objectName: "barcodeAction"; iconName: "barcode"; tint: Theme.sky; tooltip: Tr.t("طباعة باركود", "Print barcode"); onClicked: root.barcodeRequested(); Keys.onReturnPressed: root.barcodeRequested() }
            PillIconButton { objectName: "editAction"; iconName: "pencil"; tint: Theme.textSecondary; tooltip: Tr.t("تعديل", "Edit"); onClicked: root.editRequested(); Keys.onReturnPressed: root.editRequested() }
            PillIconButton { objectName: "deleteAction"; iconName: "trash"; tint: Theme.alert; tooltip: Tr.t("حذف", "Delete"); onClicked: root.deleteRequested(); Keys.onReturnPressed: root.deleteRequested() }
        }
    }
}
