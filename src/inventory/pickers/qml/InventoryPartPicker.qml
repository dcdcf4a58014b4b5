pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Core
import Korvanta.Inventory.Pickers

// The single spare-part picker: search, stock filter, tap a part. `picked` carries its id;
// the close button, Escape or a tap outside give nothing. Enter takes the highlighted row.
AppDialog {
    id: root
    signal picked(double id)

    // Nothing is shown when no loaded part has an id.
    function openWith(initiallySelectedId) {
        picker.openSingleWithWorkshopStock(initiallySelectedId || 0);
        if (picker.offeredCount === 0)
            return;
        open();
        search.forceActiveFocus();
    }
    function choose(id) {
        root.picked(id);
        root.accept();
    }

    InventoryPartsPickerState { id: picker; workshop: Workshop }

    width: Math.max(360, Math.min(760, (parent ? parent.width : 900) - 48))
    height: Math.max(420, Math.min(760, (parent ? parent.height : 800) - 48))
    padding: 18
    Overlay.modal: Rectangle { color: Theme.scrim }

    contentItem: ColumnLayout {
        // A popup is not an item: the overlay's content mirrors on its own.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radiusL
                color: Theme.alpha(Theme.success, Theme.isDark ? 0.22 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "package"; size: 22; color: Theme.success }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("اختيار قطعة غيار من المخزون", "Choose spare part from stock")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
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
            onTextEdited: {
                picker.query = text;
                list.currentIndex = 0;
            }
            color: Theme.text
            placeholderTextColor: Theme.muted
            horizontalAlignment: Text.AlignLeft
            leftPadding: search.LayoutMirroring.enabled ? 12 : 40
            rightPadding: search.LayoutMirroring.enabled ? 40 : 12
            Keys.onDownPressed: list.incrementCurrentIndex()
            Keys.onUpPressed: list.decrementCurrentIndex()
            onAccepted: {
                if (list.currentIndex >= 0 && list.currentIndex < picker.rows.length)
                    root.choose(picker.rows[list.currentIndex].id);
            }
            background: Rectangle {
                implicitHeight: 42
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: Theme.muted
            }
        }
        RowLayout {
            spacing: Theme.spacingM
            Repeater {
                model: [Tr.t("الكل", "All"), Tr.t("متاح فقط", "Available only"), Tr.t("قريب للنقص", "Low stock")]
                delegate: AppButton {
                    id: filterButton
                    required property string modelData
                    required property int index
                    objectName: "pickerFilter" + filterButton.index
                    text: filterButton.modelData
                    outlined: picker.stockFilter !== filterButton.index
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
                    required property int index
                    objectName: "pickerRow" + row.index
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: root.choose(row.modelData.id)
                    background: Rectangle {
                        radius: Theme.radiusL
                        color: row.modelData.selected ? Theme.alpha(Theme.success, 0.10)
                             : row.hovered ? Theme.hover : Theme.raised
                        border.width: row.visualFocus || row.highlighted ? 2 : 1
                        border.color: row.visualFocus || row.highlighted ? Theme.accent
                                    : row.modelData.selected ? Theme.success : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingXl
                        AppIcon {
                            name: "package"
                            size: 20
                            color: row.modelData.outOfStock ? Theme.danger : Theme.success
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
                        ColumnLayout {
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.alignment: Qt.AlignRight
                                text: row.modelData.stockText
                                font.weight: Font.Bold
                                color: row.modelData.outOfStock ? Theme.danger : Theme.success
                            }
                            AppIcon {
                                Layout.alignment: Qt.AlignRight
                                visible: row.modelData.selected
                                name: "badge-check"
                                size: 18
                                color: Theme.success
                            }
                        }
                    }
                }
            }
            Label {
                objectName: "pickerEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: Tr.t("لا توجد نتائج مطابقة", "No matching parts found")
                color: Theme.muted
            }
        }
    }
}
