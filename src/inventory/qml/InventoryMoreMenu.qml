pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The spare parts' "more" menu: the shortage report (on the page's own menu and the header's), the
// suppliers page and the spare-part categories.
AppDialog {
    id: root
    property bool includeShortageReport: false

    parent: Overlay.overlay
    focus: true
    width: Math.min(440, (parent ? parent.width : 440) - 24)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height - 12
    padding: 0
    Overlay.modal: Rectangle { color: Theme.scrim }

    function choose(value) {
        root.close();
        if (value === "spare_shortage_report")
            InventoryOps.printSparePartsShortageReport();
        else if (value === "suppliers")
            Navigator.push(Qt.resolvedUrl("InventorySuppliersPage.qml"), {}, {});
        else if (value === "categories")
            InventoryOps.openInventoryCategories();
    }

    centred: false
    cornerRadius: 24

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXs
        SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            spacing: Theme.spacingL
            AppIcon { name: "more-vertical"; size: 20; color: Theme.accent }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("المزيد", "More")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            PillIconButton {
                objectName: "closeMoreButton"
                iconName: "x"
                tint: Theme.textSecondary
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        Repeater {
            model: {
                const rows = [];
                if (root.includeShortageReport)
                    rows.push({value: "spare_shortage_report", icon: "printer", label: Tr.t("تقرير نواقص قطع الغيار", "Spare parts shortage report")});
                rows.push({value: "suppliers", icon: "users", label: Tr.t("إدارة الموردين", "Manage suppliers")});
                rows.push({value: "categories", icon: "tag", label: Tr.t("تصنيفات القطع", "Spare categories")});
                return rows;
            }
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "moreRow_" + modelData.value
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                onClicked: root.choose(row.modelData.value)
                background: Rectangle { radius: Theme.radiusXl; color: row.hovered ? Theme.hover : Theme.transparent }
                contentItem: RowLayout {
                    spacing: Theme.spacingXl
                    AppIcon { name: row.modelData.icon; size: 20; color: Theme.accent }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: row.modelData.label
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                    AppIcon { name: "chevron-right"; mirror: Tr.isRightToLeft; size: 16; color: Theme.muted }
                }
            }
        }
        Item { Layout.preferredHeight: 10 }
    }
}
