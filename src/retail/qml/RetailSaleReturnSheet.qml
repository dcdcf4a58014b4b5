pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail

// Takes back units of one sale: a tile per line with units left (minus, units, plus, "All"),
// "Return all", the four figures the return will store, a note and the confirmation. Tab
// moves between the tiles, + and − change the focused one, Enter presses the focused button,
// Esc closes. It closes only when the return was stored; on a refusal the selection stays.
AppDialog {
    id: root
    objectName: "saleReturnSheet"
    parent: Overlay.overlay
    focus: true
    width: Math.min(600, (parent ? parent.width : 600) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 760) * 0.92)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height
    padding: 20
    Overlay.modal: Rectangle { color: Theme.scrim }

    readonly property alias sheet: sheet

    function openFor(saleId) {
        sheet.load(saleId);
        open();
        if (tiles.count > 0)
            tiles.itemAt(0).forceActiveFocus();
        else
            cancelButton.forceActiveFocus();
    }

    RetailSaleReturnState {
        id: sheet
        objectName: "returnState"
        operations: RetailOps
        onSaved: root.close()
    }

    centred: false
    cornerRadius: 24
    squareBottom: true

    contentItem: Flickable {
        id: body
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            width: body.width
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
                    focusPolicy: Qt.NoFocus
                    onClicked: root.close()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                SectionHeader {
                    Layout.fillWidth: true
                    title: Tr.t("العناصر المرتجعة", "Returned items")
                    color: Theme.alert
                }
                AppButton {
                    objectName: "returnAllButton"
                    outlined: true
                    tint: Theme.alert
                    iconName: "undo"
                    text: Tr.t("إرجاع الكل", "Return all")
                    enabled: sheet.hasLines && !sheet.saving
                    focusPolicy: Qt.StrongFocus
                    onClicked: sheet.returnAll()
                    Keys.onReturnPressed: sheet.returnAll()
                    Keys.onEnterPressed: sheet.returnAll()
                }
            }
            SoftCard {
                objectName: "noLinesCard"
                Layout.fillWidth: true
                visible: !sheet.hasLines
                contentItem: EmptyState {
                    icon: "box"
                    message: Tr.t("لا توجد عناصر متبقية للإرجاع", "No items left to return")
                }
            }
            Repeater {
                id: tiles
                // A count, not the list: the tiles stay (and keep the focus) while their
                // figures change.
                model: sheet.lineCount
                delegate: Rectangle {
                    id: tile
                    required property int index
                    readonly property var modelData: sheet.lines[index] ?? ({})
                    readonly property bool chosen: tile.modelData.selected >= 1
                    objectName: "returnTile" + index
                    Layout.fillWidth: true
                    implicitHeight: tileColumn.implicitHeight + 24
                    radius: Theme.radiusTile
                    activeFocusOnTab: true
                    color: tile.chosen ? Theme.alpha(Theme.alert, Theme.isDark ? 0.12 : 0.05) : Theme.raised
                    border.width: tile.activeFocus ? 2 : 1
                    border.color: tile.activeFocus ? Theme.accent
                                                   : tile.chosen ? Theme.alpha(Theme.alert, 0.55) : Theme.surfaceBorder
                    Keys.onPressed: (event) => {
                        if (sheet.saving)
                            return;
                        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                            sheet.increase(tile.modelData.lineId);
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Minus || event.text === "−") {
                            sheet.decrease(tile.modelData.lineId);
                            event.accepted = true;
                        }
                    }
                    ColumnLayout {
                        id: tileColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 12
                        spacing: Theme.spacingM
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.name
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.ExtraBold
                                    color: Theme.titleText
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "tileReturnable"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.returnableText
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.textSecondary
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "tileAlready"
                                    Layout.fillWidth: true
                                    visible: tile.modelData.alreadyText.length > 0
                                    horizontalAlignment: Text.AlignLeft
                                    text: tile.modelData.alreadyText
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.caution
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: tile.modelData.priceText
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingM
                            AppButton {
                                objectName: "minusButton"
                                outlined: true
                                tint: Theme.alert
                                text: "−"
                                implicitWidth: 48
                                focusPolicy: Qt.NoFocus
                                enabled: tile.modelData.selected >= 1 && !sheet.saving
                                onClicked: sheet.decrease(tile.modelData.lineId)
                            }
                            Rectangle {
                                Layout.preferredWidth: 54
                                Layout.preferredHeight: 38
                                radius: Theme.radiusM
                                color: tile.chosen ? Theme.alpha(Theme.alert, Theme.isDark ? 0.26 : 0.14) : Theme.fieldFill
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "tileQuantity"
                                    anchors.centerIn: parent
                                    text: String(tile.modelData.selected)
                                    font.pixelSize: Theme.bodyLarge
                                    font.weight: Font.Black
                                    color: tile.chosen ? Theme.alert : Theme.text
                                }
                            }
                            AppButton {
                                objectName: "plusButton"
                                outlined: true
                                tint: Theme.alert
                                text: "+"
                                implicitWidth: 48
                                focusPolicy: Qt.NoFocus
                                enabled: tile.modelData.selected < tile.modelData.returnable && !sheet.saving
                                onClicked: sheet.increase(tile.modelData.lineId)
                            }
                            AppButton {
                                objectName: "allButton"
                                outlined: true
                                tint: Theme.textSecondary
                                text: Tr.t("كل", "All")
                                focusPolicy: Qt.NoFocus
                                enabled: tile.modelData.returnable >= 1 && !sheet.saving
                                onClicked: sheet.selectAll(tile.modelData.lineId)
                            }
                            Item { Layout.fillWidth: true }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "tileRefund"
                                text: tile.modelData.refundText
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Black
                                color: tile.chosen ? Theme.alert : Theme.textSecondary
                            }
                        }
                    }
                }
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL
                Repeater {
                    model: [
                        { name: "refundTile", label: Tr.t("قيمة المرتجع", "Return value"), value: sheet.refundText, tint: Theme.alert },
                        { name: "debtTile", label: Tr.t("يخفض الدين", "Debt reduction"), value: sheet.debtReductionText, tint: Theme.caution },
                        { name: "cashTile", label: Tr.t("مبلغ مسترد", "Cash refund"), value: sheet.cashRefundText, tint: Theme.sky },
                        { name: "profitTile", label: Tr.t("أثر الربح", "Profit impact"), value: sheet.profitImpactText,
                          tint: sheet.profitImpactNegative ? Theme.alert : Theme.success }
                    ]
                    delegate: Rectangle {
                        id: metric
                        required property var modelData
                        objectName: metric.modelData.name
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 68
                        radius: Theme.radiusXl
                        color: Theme.alpha(metric.modelData.tint, Theme.isDark ? 0.16 : 0.08)
                        border.width: 1
                        border.color: Theme.alpha(metric.modelData.tint, 0.35)
                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: metric.modelData.label
                                font.pixelSize: Theme.labelMedium
                                color: Theme.textSecondary
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: metric.modelData.name + "Value"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: metric.modelData.value
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Black
                                color: metric.modelData.tint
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
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: cancelButton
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
                    id: cancelButton
                    objectName: "returnCancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    focusPolicy: Qt.StrongFocus
                    enabled: !sheet.saving
                    onClicked: root.close()
                    Keys.onReturnPressed: root.close()
                    Keys.onEnterPressed: root.close()
                }
                AppButton {
                    objectName: "confirmReturnButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    tint: Theme.alert
                    iconName: "undo"
                    text: sheet.saving ? Tr.t("جار الحفظ", "Saving") : Tr.t("تأكيد المرتجع", "Confirm return")
                    focusPolicy: Qt.StrongFocus
                    enabled: sheet.canConfirm
                    onClicked: sheet.confirm()
                    Keys.onReturnPressed: if (enabled) sheet.confirm()
                    Keys.onEnterPressed: if (enabled) sheet.confirm()
                    Spinner {
                        visible: sheet.saving
                        size: 18
                        color: Theme.textOnAccent
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                    }
                }
            }
        }
    }
}
