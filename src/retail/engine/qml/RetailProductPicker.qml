pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Core
import Korvanta.Retail.Engine

// The one retail product picker: type to search by name, code or category, arrows move,
// Enter or a tap chooses. showRetailProductPicker(selectedProductId) offers the workshop's
// retail products (the held one marked and preferred on ties) and answers false, opening
// nothing, when none has an id. `picked` carries the chosen product's id; the close button,
// Escape or a tap outside give `dismissed` and the caller keeps what it held.
AppDialog {
    id: root
    signal picked(double productId)
    signal dismissed()

    function showRetailProductPicker(selectedProductId) {
        picker.openWithWorkshopProducts(selectedProductId || 0);
        if (picker.offeredCount === 0)
            return false;
        list.currentIndex = 0;
        open();
        search.forceActiveFocus();
        return true;
    }
    function choose(id) {
        root.chosen = true;
        root.picked(id);
        root.accept();
    }
    property bool chosen: false
    onAboutToShow: root.chosen = false
    onClosed: if (!root.chosen) root.dismissed()

    RetailProductPickerState { id: picker; objectName: "retailPickerState"; workshop: Workshop }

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
                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.22 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "shopping-bag"; size: 22; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "retailPickerTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("اختيار منتج نهائي من مخزون المنتجات", "Choose final product from products stock")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    color: Theme.titleText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "retailPickerCount"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: picker.offeredCount + Tr.t(" منتج متاح للبحث", " searchable products")
                    font.pixelSize: Theme.labelMedium
                    color: Theme.muted
                }
            }
            PillIconButton {
                objectName: "retailPickerClose"
                iconName: "x"
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.reject()
            }
        }
        TextField {
            id: search
            objectName: "retailPickerSearch"
            Layout.fillWidth: true
            placeholderText: Tr.t("ابحث بالاسم أو SKU أو التصنيف", "Search by name, SKU, or category")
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
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "retailPickerList"
                anchors.fill: parent
                clip: true
                spacing: Theme.spacingS
                model: picker.rows
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "retailPickerRow" + row.index
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: root.choose(row.modelData.id)
                    background: Rectangle {
                        radius: Theme.radiusL
                        color: row.modelData.held ? Theme.alpha(Theme.accent, 0.12)
                             : row.hovered ? Theme.hover : Theme.raised
                        border.width: row.visualFocus || row.highlighted ? 2 : 1
                        border.color: row.visualFocus || row.highlighted ? Theme.accent
                                    : row.modelData.held ? Theme.alpha(Theme.accent, 0.5) : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingXl
                        AppIcon {
                            name: row.modelData.held ? "check" : "shopping-bag"
                            size: 20
                            color: row.modelData.held ? Theme.accent : Theme.muted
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
                                maximumLineCount: 1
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
                        AppIcon {
                            name: row.LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                            size: 18
                            color: Theme.muted
                        }
                    }
                }
            }
            Label {
                objectName: "retailPickerEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: Tr.t("لا توجد منتجات مطابقة", "No matching products found")
                color: Theme.muted
            }
        }
    }
}
