import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The head of the store's dashboard: the store's name and address, the published products,
// categories and orders, "Publish updates", and copying or opening the store's address.
SoftCard {
    id: header
    required property OnlineStoreAdminState adminState
    property color primary: Theme.accent
    property color accentTone: Theme.accent
    // "Publish updates" was pressed: the page takes the focus back and publishes.
    signal publishRequested()

    objectName: "storeHeader"

    component Metric: Rectangle {
        id: metric
        property string iconName
        property int value: 0
        property string valueText: String(value)
        property string label
        property color tone: Theme.accent
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: metricColumn.implicitHeight + 24
        radius: Theme.radiusXxl
        color: Theme.alpha(metric.tone, 0.10)
        border.width: 1
        border.color: Theme.alpha(metric.tone, 0.18)
        ColumnLayout {
            id: metricColumn
            anchors.centerIn: parent
            spacing: Theme.spacingXxs
            AppIcon { Layout.alignment: Qt.AlignHCenter; name: metric.iconName; size: 20; color: metric.tone }
            Label {
                textFormat: Text.PlainText
                objectName: metric.objectName + "Value"
                Layout.alignment: Qt.AlignHCenter
                text: metric.valueText
                color: Theme.figureText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSmall
                font.weight: Font.Black
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: metric.label
                color: Theme.figureLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
        }
    }

    padding: 18
    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingXxl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            StoreIconTile { implicitWidth: 48; implicitHeight: 48; iconName: "shopping-bag"; tone: header.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "storeName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: StoreOps.effectiveOnlineStoreName
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "storeAddress"
                    Layout.fillWidth: true
                    horizontalAlignment: Tr.isRightToLeft ? Text.AlignRight : Text.AlignLeft
                    text: "\u2066" + StoreOps.address.publicUrl + "\u2069"
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Metric {
                objectName: "publishedMetric"
                iconName: "package"
                valueText: StoreOps.publishedProductText
                label: Tr.t("منتج منشور", "Published")
                tone: header.primary
            }
            Metric {
                objectName: "categoriesMetric"
                iconName: "layers"
                value: StoreOps.categoryCount
                label: Tr.t("قسم", "Categories")
                tone: header.accentTone
            }
            Metric {
                objectName: "ordersMetric"
                iconName: "inbox"
                value: StoreOps.orders.orderCount
                label: Tr.t("طلب", "Orders")
                tone: Theme.storeOrderBlue
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            StoreBusyButton {
                objectName: "publishButton"
                tint: header.primary
                Layout.fillWidth: true
                working: header.adminState.busy
                iconName: working ? "" : "upload"
                enabled: !header.adminState.busy
                text: Tr.t("نشر التحديثات", "Publish updates")
                onClicked: header.publishRequested()
            }
            PillIconButton {
                objectName: "copyUrlButton"
                iconName: "copy"
                tint: header.primary
                enabled: !header.adminState.busy
                tooltip: Tr.t("نسخ الرابط", "Copy URL")
                onClicked: StoreOps.address.requestCopyPublicUrl()
            }
            PillIconButton {
                objectName: "openStoreButton"
                iconName: "external-link"
                tint: header.primary
                enabled: !header.adminState.busy
                tooltip: Tr.t("فتح المتجر", "Open store")
                onClicked: StoreOps.address.requestOpenPublicPage()
            }
        }
    }
}
