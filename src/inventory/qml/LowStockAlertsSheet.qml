pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The low-stock alerts: spare parts and retail products at or below their minimum, the worst
// shortage first, as a sheet from the bottom. Its footer opens the spare-parts page and the
// products page; the rows follow every reload while the sheet is open.
AppDialog {
    id: root
    // Opened from the spare-parts page of its own, "Open Spare Parts" only closes the sheet.
    property bool standalone: false

    parent: Overlay.overlay
    focus: true
    width: Math.min(720, (parent ? parent.width : 720) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) * 0.84)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height
    padding: 0
    Overlay.modal: Rectangle { color: Theme.scrim }

    LowStockAlertsState {
        id: alerts
        objectName: "alertsState"
        // Hosts that may run without the inventory (the shell's own tests) never reach it
        // until the sheet is shown.
        operations: root.visible ? InventoryOps : null
    }

    centred: false
    cornerRadius: 28
    squareBottom: true

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: Theme.spacingXl
            Rectangle {
                id: bellBox
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radiusL
                readonly property color tint: alerts.count > 0 ? Theme.alert : Theme.accentDeep
                color: Theme.alpha(bellBox.tint, 0.14)
                AppIcon { anchors.centerIn: parent; name: alerts.count > 0 ? "bell-filled" : "bell"; size: 20; color: bellBox.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("تنبيهات المخزون", "Inventory Alerts")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.ExtraBold
                    color: Theme.titleText
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "alertsSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: alerts.subtitle
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
            PillIconButton {
                objectName: "closeAlertsButton"
                iconName: "x"
                tint: Theme.textSecondary
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        ListView {
            id: list
            objectName: "alertsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: alerts.count > 0 ? Math.min(contentHeight, 520) : 120
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            clip: true
            spacing: Theme.spacingM
            model: alerts.alerts
            delegate: Rectangle {
                id: alertRow
                required property var modelData
                width: list.width
                implicitHeight: rowLayout.implicitHeight + 20
                radius: Theme.radiusXxl
                color: Theme.alpha(Theme.alert, Theme.isDark ? 0.12 : 0.06)
                border.width: 1
                border.color: Theme.alpha(Theme.alert, 0.4)
                RowLayout {
                    id: rowLayout
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: Theme.spacingL
                    AppIcon { name: "warning"; size: 20; color: Theme.alert }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        RowLayout {
                            spacing: Theme.spacingM
                            Label {
                                textFormat: Text.PlainText
                                text: alertRow.modelData.name
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: Theme.titleText
                            }
                            Rectangle {
                                id: kindPill
                                readonly property color tint: alertRow.modelData.isRetail ? Theme.sky : Theme.accentDeep
                                implicitWidth: kind.implicitWidth + 14
                                implicitHeight: 20
                                radius: Theme.radiusM
                                color: Theme.alpha(kindPill.tint, 0.14)
                                Label {
                                    id: kind
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: alertRow.modelData.kindText
                                    font.pixelSize: Theme.labelSmall
                                    font.weight: Font.Bold
                                    color: kindPill.tint
                                }
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: alertRow.modelData.line
                            font.pixelSize: Theme.bodySmall
                            color: Theme.textSecondary
                            elide: Text.ElideRight
                        }
                    }
                    Rectangle {
                        visible: alertRow.modelData.needText.length > 0
                        implicitWidth: need.implicitWidth + 14
                        implicitHeight: 24
                        radius: Theme.radiusL
                        color: Theme.alert
                        Label {
                            id: need
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: alertRow.modelData.needText
                            font.pixelSize: Theme.labelSmall
                            font.weight: Font.Bold
                            color: Theme.onColour
                        }
                    }
                }
            }
            Label {
                objectName: "noAlerts"
                anchors.centerIn: parent
                width: parent.width
                visible: alerts.count === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("كل القطع والمنتجات فوق الحد الأدنى. رائع.", "All spare parts and products are above minimum levels.")
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            spacing: Theme.spacingL
            AppButton {
                objectName: "openSparePartsButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "box"
                text: Tr.t("فتح قطع الغيار", "Open Spare Parts")
                onClicked: {
                    root.close();
                    if (!root.standalone)
                        InventoryOps.openInventoryPage();
                }
            }
            AppButton {
                objectName: "openProductsButton"
                Layout.fillWidth: true
                iconName: "package"
                text: Tr.t("فتح المنتجات", "Open Products")
                onClicked: {
                    root.close();
                    InventoryOps.openProducts();
                }
            }
        }
    }
}
