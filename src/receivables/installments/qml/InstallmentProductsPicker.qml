pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables.Installments

// "Choose products": search, a quantity for each product within its stock, apply. `applied`
// says the picker's choice is to be taken; closing in any other way leaves the caller's.
AppDialog {
    id: root
    objectName: "productsPicker"
    property InstallmentProductsPickerState picker: null
    signal applied()

    function openPicker() {
        root.open();
        search.text = "";
        search.forceActiveFocus();
    }

    parent: Overlay.overlay
    width: Math.max(380, Math.min(820, (parent ? parent.width : 900) - 48))
    height: Math.max(460, Math.min(800, (parent ? parent.height : 800) - 48))
    padding: 18

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        InstallmentPickerHeader {
            Layout.fillWidth: true
            iconName: "box"
            title: Tr.t("اختيار المنتجات", "Choose products")
            subtitle: root.picker ? root.picker.subtitle : ""
            onCloseRequested: root.reject()
        }
        TextField {
            id: search
            objectName: "pickerSearch"
            Layout.fillWidth: true
            placeholderText: Tr.t("ابحث بالاسم أو SKU أو التصنيف", "Search by name, SKU, or category")
            onTextEdited: if (root.picker) root.picker.query = text
            color: Theme.text
            placeholderTextColor: Theme.muted
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily
            background: Rectangle {
                implicitHeight: 42
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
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
                model: root.picker ? root.picker.rows : []
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "productRow" + row.index
                    width: ListView.view ? ListView.view.width : 0
                    onClicked: root.picker.toggle(row.modelData.id)
                    background: Rectangle {
                        radius: Theme.radiusL
                        color: row.modelData.selected ? Theme.alpha(Theme.success, 0.10) : Theme.raised
                        border.width: row.visualFocus ? 2 : 1
                        border.color: row.visualFocus ? Theme.accent : row.modelData.selected ? Theme.alpha(Theme.success, 0.4) : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingXl
                        AppIcon {
                            name: row.modelData.selected ? "badge-check" : "circle"
                            size: 20
                            color: row.modelData.selected ? Theme.success : Theme.muted
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.name
                                font.family: Theme.fontFamily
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
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                                color: Theme.muted
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        PillIconButton {
                            objectName: "minusButton"
                            iconName: "undo"
                            tint: Theme.textSecondary
                            enabled: row.modelData.canMinus
                            opacity: enabled ? 1 : 0.4
                            onClicked: root.picker.setQuantity(row.modelData.id, row.modelData.quantity - 1)
                            contentItem: Label {
                                text: "−"
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: Theme.titleMedium
                                font.weight: Font.Black
                                color: Theme.text
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "quantityLabel"
                            Layout.minimumWidth: 24
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.quantity
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Black
                            color: Theme.text
                        }
                        PillIconButton {
                            objectName: "plusButton"
                            iconName: "plus"
                            tint: Theme.success
                            enabled: row.modelData.canPlus
                            opacity: enabled ? 1 : 0.4
                            onClicked: root.picker.setQuantity(row.modelData.id, row.modelData.quantity + 1)
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.minimumWidth: 70
                            text: row.modelData.stockText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            color: Theme.textSecondary
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
            Label {
                anchors.centerIn: parent
                visible: list.count === 0
                text: Tr.t("لا توجد منتجات مطابقة", "No matching products")
                color: Theme.muted
                font.family: Theme.fontFamily
            }
        }
        InstallmentPickerFooter {
            Layout.fillWidth: true
            summary: root.picker ? root.picker.summary : ""
            confirmLabel: Tr.t("اعتماد المنتجات", "Apply products")
            confirmEnabled: root.picker ? root.picker.canConfirm : false
            onCancelRequested: root.reject()
            onConfirmRequested: {
                if (!root.picker || !root.picker.canConfirm)
                    return;
                root.applied();
                root.accept();
            }
        }
    }
}
