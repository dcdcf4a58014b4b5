pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// Gives back units of one part sale: the quantity, the four figures of what it is worth and
// how it splits between debt and cash, a note, and the confirmation. It closes only when the
// return was stored; on a refusal the quantity and the note stay.
AppDialog {
    id: root
    objectName: "saleReturnSheet"
    parent: Overlay.overlay
    focus: true
    width: Math.min(560, (parent ? parent.width : 560) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 700) * 0.92)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height
    padding: 20
    Overlay.modal: Rectangle { color: Theme.scrim }

    function openFor(saleId) {
        sheet.load(saleId);
        open();
    }

    InventorySaleReturnState {
        id: sheet
        objectName: "returnState"
        operations: InventoryOps
        onSaved: root.close()
    }

    centred: false
    cornerRadius: 24
    squareBottom: true

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: parent.width
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            SheetHandle { Layout.alignment: Qt.AlignHCenter }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: Theme.radiusL
                    color: Theme.alpha(Theme.alert, Theme.isDark ? 0.22 : 0.12)
                    AppIcon { anchors.centerIn: parent; name: "undo"; size: 20; color: Theme.alert }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("مرتجع فاتورة", "Invoice return")
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "returnSubtitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: sheet.subtitle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: Theme.labelMedium
                        color: Theme.textSecondary
                    }
                }
                PillIconButton {
                    objectName: "returnCloseButton"
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                }
            }
            SectionHeader {
                Layout.fillWidth: true
                title: Tr.t("الكمية", "Quantity")
                color: Theme.alert
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                AppButton {
                    objectName: "decreaseButton"
                    outlined: true
                    tint: Theme.alert
                    text: "−"
                    enabled: sheet.canDecrease && !sheet.saving
                    onClicked: sheet.decrease()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        textFormat: Text.PlainText
                        objectName: "returnQuantity"
                        Layout.alignment: Qt.AlignHCenter
                        text: String(sheet.quantity)
                        font.pixelSize: Theme.textDisplay
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignHCenter
                        text: sheet.returnableText
                        font.pixelSize: Theme.labelMedium
                        color: Theme.textSecondary
                    }
                }
                AppButton {
                    objectName: "increaseButton"
                    outlined: true
                    tint: Theme.alert
                    text: "+"
                    enabled: sheet.canIncrease && !sheet.saving
                    onClicked: sheet.increase()
                }
            }
            AppButton {
                objectName: "returnAllButton"
                Layout.fillWidth: true
                outlined: true
                tint: Theme.alert
                text: Tr.t("إرجاع الكل", "Return all")
                enabled: sheet.maxQuantity >= 1 && !sheet.saving
                onClicked: sheet.returnAll()
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Repeater {
                    model: [
                        { name: "refundTile", label: Tr.t("قيمة المرتجع", "Return value"), value: sheet.refundText, tint: Theme.alert },
                        { name: "debtTile", label: Tr.t("يخفض الدين", "Debt reduction"), value: sheet.debtReductionText, tint: Theme.caution },
                        { name: "cashTile", label: Tr.t("مبلغ مسترد", "Cash refund"), value: sheet.cashRefundText, tint: Theme.sky },
                        { name: "profitTile", label: Tr.t("أثر الربح", "Profit impact"), value: sheet.profitImpactText,
                          tint: sheet.profitImpactNegative ? Theme.alert : Theme.success }
                    ]
                    delegate: Rectangle {
                        id: tile
                        required property var modelData
                        objectName: tile.modelData.name
                        width: (column.width - 10) / 2
                        height: 68
                        radius: Theme.radiusXl
                        color: Theme.alpha(tile.modelData.tint, Theme.isDark ? 0.16 : 0.08)
                        border.width: 1
                        border.color: Theme.alpha(tile.modelData.tint, 0.35)
                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: tile.modelData.label
                                font.pixelSize: Theme.labelMedium
                                color: Theme.textSecondary
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: tile.modelData.name + "Value"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: tile.modelData.value
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Black
                                color: tile.modelData.tint
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
            TextArea {
                id: noteField
                objectName: "returnNoteField"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(implicitHeight, 64), 110)
                placeholderText: Tr.t("ملاحظة", "Note")
                placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                text: sheet.note
                onTextChanged: if (text !== sheet.note) sheet.note = text
                wrapMode: TextEdit.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                color: Theme.text
                background: Rectangle {
                    radius: Theme.fieldRadius
                    color: Theme.fieldFill
                    border.width: noteField.activeFocus ? 1.6 : 1
                    border.color: noteField.activeFocus ? Theme.accent : Theme.surfaceBorder
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                AppButton {
                    objectName: "returnCancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    enabled: !sheet.saving
                    onClicked: root.close()
                }
                AppButton {
                    objectName: "confirmReturnButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    tint: Theme.alert
                    iconName: sheet.saving ? "refresh" : "undo"
                    text: sheet.saving ? Tr.t("جار الحفظ", "Saving") : Tr.t("تأكيد المرتجع", "Confirm return")
                    enabled: sheet.canConfirm
                    onClicked: sheet.confirm()
                }
            }
        }
    }
}
