pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Core
import Korvanta.Inventory.Pickers

// The multi spare-part picker: search, stock filter, tick the parts, apply. `picked` carries
// the chosen ids in the stock list's order; closing in any other way gives nothing.
AppDialog {
    id: root
    signal picked(var ids)

    function openWith(selectedIds) {
        picker.openWithWorkshopStock(selectedIds || []);
        open();
        search.forceActiveFocus();
    }

    InventoryPartsPickerState { id: picker; workshop: Workshop }

    width: Math.max(380, Math.min(820, (parent ? parent.width : 900) - 48))
    height: Math.max(460, Math.min(800, (parent ? parent.height : 800) - 48))
    padding: 18

    contentItem: ColumnLayout {
        // A popup is not an item: the overlay's content mirrors on its own.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            AppIcon { name: "package"; size: 24; color: Theme.accent }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    text: Tr.t("اختيار قطع من المخزون", "Choose inventory parts")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    color: Theme.titleText
                }
                Label {
                    textFormat: Text.PlainText
                    text: picker.offeredCount + Tr.t(" قطعة متاحة للبحث", " searchable parts")
                    font.pixelSize: Theme.labelMedium
                    color: Theme.muted
                }
            }
            PillIconButton {
                objectName: "pickerCloseButton"
                iconName: "x"
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.reject()
            }
        }
        TextField {
            id: search
            objectName: "pickerSearch"
            Layout.fillWidth: true
            placeholderText: Tr.t("ابحث بالاسم أو SKU أو التصنيف أو المورد", "Search by name, SKU, category, or supplier")
            text: picker.query
            onTextEdited: picker.query = text
            // Enter takes the one match a search leaves (a part already taken stays taken).
            onAccepted: {
                if (picker.rows.length === 1 && !picker.rows[0].selected)
                    picker.toggleItem(picker.rows[0].id)
            }
            color: Theme.text
            placeholderTextColor: Theme.muted
            horizontalAlignment: Text.AlignLeft
            background: Rectangle {
                implicitHeight: 42
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
        }
        RowLayout {
            spacing: Theme.spacingM
            Repeater {
                model: [Tr.t("الكل", "All"), Tr.t("متاح فقط", "Available only"), Tr.t("قريب للنقص", "Low stock")]
                delegate: Button {
                    id: filterButton
                    required property string modelData
                    required property int index
                    text: filterButton.modelData
                    checkable: true
                    checked: picker.stockFilter === filterButton.index
                    onClicked: picker.stockFilter = filterButton.index
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "pickerList"
                anchors.fill: parent
                clip: true
                spacing: Theme.spacingS
                model: picker.rows
                keyNavigationEnabled: true
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: picker.toggleItem(row.modelData.id)
                    background: Rectangle {
                        radius: Theme.radiusL
                        color: row.modelData.selected ? Theme.alpha(Theme.success, 0.10) : Theme.raised
                        border.width: row.visualFocus || row.highlighted ? 2 : 1
                        border.color: row.visualFocus || row.highlighted ? Theme.accent : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingXl
                        AppIcon {
                            name: row.modelData.selected ? "badge-check" : "package"
                            size: 20
                            color: row.modelData.selected ? Theme.success : row.modelData.outOfStock ? Theme.danger : Theme.muted
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.name
                                font.weight: Font.Bold
                                color: Theme.text
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                font.pixelSize: Theme.labelMedium
                                color: Theme.muted
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: row.modelData.stockText
                            font.weight: Font.Bold
                            color: row.modelData.outOfStock ? Theme.danger : Theme.success
                        }
                    }
                }
            }
            Label {
                anchors.centerIn: parent
                visible: list.count === 0
                text: Tr.t("لا توجد نتائج مطابقة", "No matching parts found")
                color: Theme.muted
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: picker.selectedCount > 0
                      ? Tr.t("المحدد: ", "Selected: ") + picker.selectedCount + " • " + Workshop.regional.formatMoney(picker.selectedCostTotal)
                      : Tr.t("لم يتم اختيار قطع", "No parts selected")
                color: Theme.textSecondary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            AppButton {
                objectName: "pickerCancelButton"
                outlined: true
                text: Tr.t("إلغاء", "Cancel")
                focusPolicy: Qt.StrongFocus
                onClicked: root.reject()
            }
            AppButton {
                objectName: "pickerApplyButton"
                iconName: "badge-check"
                text: Tr.t("اعتماد القطع", "Apply parts")
                enabled: picker.canConfirm
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    root.picked(picker.selectedItemIds());
                    root.accept();
                }
            }
        }
    }
}
