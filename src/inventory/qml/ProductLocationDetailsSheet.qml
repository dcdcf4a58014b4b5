import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inventory

// The details of one location as a sheet over the page: its figures, its label print, and
// the retail products and spare parts it holds. It follows the lists while open, so pages
// pushed over it (edit, links) show their result here when they close.
Item {
    id: root
    visible: false
    signal editRequested(double locationId)
    signal linkRequested(double locationId)

    function open(locationId) {
        details.locationId = locationId;
        visible = true;
        panel.forceActiveFocus();
    }
    function close() {
        visible = false;
    }

    ProductLocationDetailsState {
        id: details
        objectName: "detailsState"
        operations: InventoryOps
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.55 : 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    FocusScope {
        id: panel
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 860)
        height: Math.min(parent.height * 0.9, sheetColumn.implicitHeight + 24)

        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -28
            radius: 28
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
            // Keeps presses on the sheet from reaching the scrim.
            MouseArea { anchors.fill: parent }
        }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: 10
            clip: true
            contentHeight: sheetColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sheetColumn
                width: flick.width
                spacing: Theme.spacingXxl

                SheetHandle { Layout.alignment: Qt.AlignHCenter }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 46
                        Layout.preferredHeight: 46
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.accentDeep, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "map"; size: 22; color: Theme.accentDeep }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Label {
                            textFormat: Text.PlainText
                            objectName: "detailsName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: details.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMedium
                            font.weight: Font.Black
                            color: Theme.titleText
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: details.codeText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            color: Theme.textSecondary
                        }
                    }
                    PillIconButton {
                        objectName: "detailsPrintButton"
                        iconName: "printer"
                        tint: Theme.accentDeep
                        tooltip: Tr.t("طباعة ليبل الموقع", "Print location label")
                        Accessible.name: tooltip
                        onClicked: details.printLabel()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    PillIconButton {
                        objectName: "detailsEditButton"
                        iconName: "pencil"
                        tint: Theme.sky
                        tooltip: Tr.t("تعديل", "Edit")
                        Accessible.name: tooltip
                        onClicked: root.editRequested(details.locationId)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    PillIconButton {
                        objectName: "detailsCloseButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        Accessible.name: tooltip
                        onClicked: root.close()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    implicitHeight: summary.implicitHeight + 32
                    radius: 20
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    ColumnLayout {
                        id: summary
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: Theme.spacingXl
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            InventoryStatChip {
                                objectName: "detailsLinkedChip"
                                Layout.fillWidth: true
                                label: Tr.t("المنتجات المرتبطة", "Linked products")
                                value: String(details.linkedCount)
                                iconName: "package"
                                tint: Theme.accentDeep
                            }
                            InventoryStatChip {
                                Layout.fillWidth: true
                                label: Tr.t("الحالة", "Status")
                                value: details.isActive ? Tr.t("فعال", "Active") : Tr.t("غير فعال", "Inactive")
                                iconName: details.isActive ? "check" : "pause"
                                tint: details.isActive ? Theme.accentDeep : Theme.standardGrey
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: details.description.length > 0
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: details.description
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                        AppButton {
                            objectName: "detailsPrintWideButton"
                            Layout.fillWidth: true
                            outlined: true
                            tint: Theme.accentDeep
                            iconName: "printer"
                            text: Tr.t("طباعة ليبل الموقع", "Print location label")
                            onClicked: details.printLabel()
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                        }
                        AppButton {
                            objectName: "linkProductsButton"
                            Layout.fillWidth: true
                            tint: Theme.accentDeep
                            iconName: "link"
                            text: Tr.t("ربط منتجات بهذا الموقع", "Link products")
                            onClicked: root.linkRequested(details.locationId)
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                        }
                    }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    title: Tr.t("منتجات البيع", "Retail products")
                    color: Theme.accentDeep
                }
                Repeater {
                    model: details.retailProducts
                    delegate: LocationLinkedProductTile {
                        Layout.fillWidth: true
                        Layout.leftMargin: 22
                        Layout.rightMargin: 22
                    }
                }
                Label {
                    objectName: "noRetailProducts"
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    visible: details.retailProducts.count === 0
                    horizontalAlignment: Text.AlignLeft
                    padding: 14
                    text: Tr.t("لا توجد منتجات بيع في هذا الموقع", "No retail products in this location")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.muted
                    background: Rectangle { radius: Theme.radiusXxl; color: Theme.raised; border.width: 1; border.color: Theme.surfaceBorder }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    title: Tr.t("قطع الغيار", "Spare parts")
                    color: Theme.sky
                }
                Repeater {
                    model: details.spareParts
                    delegate: LocationLinkedProductTile {
                        Layout.fillWidth: true
                        Layout.leftMargin: 22
                        Layout.rightMargin: 22
                    }
                }
                Label {
                    objectName: "noSpareParts"
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    Layout.rightMargin: 22
                    visible: details.spareParts.count === 0
                    horizontalAlignment: Text.AlignLeft
                    padding: 14
                    text: Tr.t("لا توجد قطع غيار في هذا الموقع", "No spare parts in this location")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.muted
                    background: Rectangle { radius: Theme.radiusXxl; color: Theme.raised; border.width: 1; border.color: Theme.surfaceBorder }
                }
                Item { Layout.preferredHeight: 14 }
            }
        }
    }
}
