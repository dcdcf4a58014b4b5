import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One spare part: the state colour (red when low), code, supplier and location lines, the
// quantity box, the category and note, the date of the last change and the six actions.
SoftCard {
    id: root
    property double itemId
    property string name
    property string skuText
    property string supplierText
    property string locationText
    property bool isLow
    property string badgeText
    property string quantityText
    property string minText
    property string valueText
    property string detailText
    property string dateText
    readonly property color stateTint: root.isLow ? Theme.alert : Theme.accent

    signal purchaseRequested()
    signal sellRequested()
    signal damageRequested()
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
                    objectName: "partName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.name
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.ExtraBold
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.skuText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: root.supplierText.length > 0
                    horizontalAlignment: Text.AlignLeft
                    text: root.supplierText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: root.locationText.length > 0
                    horizontalAlignment: Text.AlignLeft
                    text: root.locationText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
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
            implicitHeight: 36
            radius: Theme.radiusL
            color: Theme.alpha(root.stateTint, Theme.isDark ? 0.12 : 0.07)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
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
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignRight
                    text: root.valueText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.Bold
                    color: Theme.text
                    elide: Text.ElideLeft
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.detailText.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.detailText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
            elide: Text.ElideRight
        }
        RowLayout {
            spacing: Theme.spacingS
            AppIcon { name: "calendar"; size: 14; color: Theme.muted }
            Label {
                textFormat: Text.PlainText
                text: root.dateText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.muted
            }
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Item { Layout.fillWidth: true }
            PillIconButton { objectName: "purchaseAction"; iconName: "cart-plus"; tooltip: Tr.t("تسجيل شراء", "Record purchase"); onClicked: root.purchaseRequested() }
            PillIconButton { objectName: "sellAction"; iconName: "dollar-coin"; tooltip: Tr.t("بيع قطعة", "Sell part"); onClicked: root.sellRequested() }
            PillIconButton { objectName: "damageAction"; iconName: "warning"; tint: Theme.alert; tooltip: Tr.t("تسجيل تلف", "Record damage"); onClicked: root.damageRequested() }
            PillIconButton { objectName: "barcodeAction"; iconName: "barcode"; tint: Theme.sky; tooltip: Tr.t("طباعة باركود", "Print barcode"); onClicked: root.barcodeRequested() }
            PillIconButton { objectName: "editAction"; iconName: "pencil"; tint: Theme.textSecondary; tooltip: Tr.t("تعديل", "Edit"); onClicked: root.editRequested() }
            PillIconButton { objectName: "deleteAction"; iconName: "trash"; tint: Theme.alert; tooltip: Tr.t("حذف", "Delete"); onClicked: root.deleteRequested() }
        }
    }
}
