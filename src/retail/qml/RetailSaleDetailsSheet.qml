pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail

// One sale: its figures after returns, its lines and its latest returns, with the return
// and the receipt reprint. It follows the controller's lists, so a return shows at once.
AppDialog {
    id: root
    objectName: "saleDetailsSheet"
    parent: Overlay.overlay
    focus: true
    width: Math.min(620, (parent ? parent.width : 620) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 760) * 0.9)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height
    padding: 20
    Overlay.modal: Rectangle { color: Theme.scrim }

    readonly property alias details: details

    function openFor(saleId) {
        details.load(saleId);
        open();
        printButton.forceActiveFocus();
    }
    function openReturn() {
        if (details.canOpenReturn())
            returnSheet.openFor(details.saleId);
    }
    function toneColor(tone) {
        switch (tone) {
        case "red": return Theme.alert;
        case "green": return Theme.success;
        case "blue": return Theme.sky;
        case "grey": return Theme.muted;
        default: return Theme.text;
        }
    }

    RetailSaleDetailsState {
        id: details
        objectName: "detailsState"
        operations: RetailOps
    }

    RetailSaleReturnSheet {
        id: returnSheet
        onClosed: printButton.forceActiveFocus()
    }

    centred: false
    cornerRadius: 24
    squareBottom: true

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl

        ColumnLayout {
            id: head
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            SheetHandle { Layout.alignment: Qt.AlignHCenter }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: Theme.radiusL
                    color: Theme.alpha(Theme.sky, Theme.isDark ? 0.22 : 0.12)
                    AppIcon { anchors.centerIn: parent; name: "file-text"; size: 20; color: Theme.sky }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("تفاصيل عملية البيع", "Sale details")
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "detailsReceipt"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: details.receiptLine
                        elide: Text.ElideRight
                        font.pixelSize: Theme.labelMedium
                        color: Theme.textSecondary
                    }
                }
                PillIconButton {
                    objectName: "headerReturnButton"
                    visible: details.returnable
                    iconName: "undo"
                    tint: Theme.alert
                    tooltip: Tr.t("مرتجع", "Return")
                    onClicked: root.openReturn()
                    Keys.onReturnPressed: root.openReturn()
                }
                PillIconButton {
                    objectName: "headerPrintButton"
                    iconName: "printer"
                    tint: Theme.sky
                    tooltip: Tr.t("طباعة الوصل", "Print receipt")
                    onClicked: details.printReceipt()
                    Keys.onReturnPressed: details.printReceipt()
                }
                PillIconButton {
                    objectName: "detailsCloseButton"
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                    Keys.onReturnPressed: root.close()
                }
            }
        }

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: column.implicitHeight
            Layout.minimumHeight: 0
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: column
                width: body.width
                spacing: Theme.spacingXl

                SoftCard {
                    objectName: "summaryCard"
                    Layout.fillWidth: true
                    padding: 14
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingM
                        Repeater {
                            model: details.summaryRows
                            delegate: QuickSummaryRow {
                                required property var modelData
                                objectName: "summary_" + modelData.name
                                Layout.fillWidth: true
                                label: modelData.label
                                value: modelData.value
                                valueColor: root.toneColor(modelData.tone)
                            }
                        }
                    }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    title: Tr.t("العناصر", "Items")
                    color: Theme.accent
                }
                SoftCard {
                    objectName: "noItemsCard"
                    Layout.fillWidth: true
                    visible: details.items.length === 0
                    contentItem: EmptyState {
                        icon: "box"
                        message: Tr.t("لا توجد عناصر محفوظة لهذا الوصل", "No saved items for this receipt")
                    }
                }
                Repeater {
                    model: details.items
                    delegate: SoftCard {
                        id: itemCard
                        required property var modelData
                        objectName: "saleItemCard"
                        Layout.fillWidth: true
                        padding: 12
                        contentItem: RowLayout {
                            spacing: Theme.spacingL
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: itemCard.modelData.name
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.ExtraBold
                                    color: Theme.titleText
                                    elide: Text.ElideRight
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "saleItemDetail"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: itemCard.modelData.detail
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.textSecondary
                                    elide: Text.ElideRight
                                }
                                Rectangle {
                                    visible: itemCard.modelData.returnedText.length > 0
                                    Layout.preferredWidth: itemBadge.implicitWidth + 16
                                    Layout.preferredHeight: itemBadge.implicitHeight + 6
                                    radius: Theme.radiusS
                                    color: Theme.alpha(Theme.alert, Theme.isDark ? 0.22 : 0.1)
                                    Label {
                                        id: itemBadge
                                        textFormat: Text.PlainText
                                        anchors.centerIn: parent
                                        text: itemCard.modelData.returnedText
                                        font.pixelSize: Theme.labelMedium
                                        font.weight: Font.Bold
                                        color: Theme.alert
                                    }
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: itemCard.modelData.valueText
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Black
                                color: Theme.titleText
                            }
                        }
                    }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    visible: details.returns.length > 0
                    title: Tr.t("سجل المرتجع", "Return log")
                    color: Theme.alert
                }
                Repeater {
                    model: details.returns
                    delegate: SoftCard {
                        id: returnCard
                        required property var modelData
                        objectName: "returnLogRow"
                        Layout.fillWidth: true
                        padding: 12
                        contentItem: RowLayout {
                            spacing: Theme.spacingL
                            Rectangle {
                                Layout.preferredWidth: 34
                                Layout.preferredHeight: 34
                                radius: Theme.radiusM
                                color: Theme.alpha(Theme.alert, Theme.isDark ? 0.22 : 0.12)
                                AppIcon { anchors.centerIn: parent; name: "undo"; size: 17; color: Theme.alert }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: returnCard.modelData.refundText
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.ExtraBold
                                    color: Theme.titleText
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: returnCard.modelData.dateText
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.textSecondary
                                }
                            }
                            Rectangle {
                                readonly property color tint: returnCard.modelData.isCash ? Theme.sky : Theme.caution
                                Layout.preferredWidth: tag.implicitWidth + 18
                                Layout.preferredHeight: tag.implicitHeight + 8
                                radius: 9
                                color: Theme.alpha(tint, Theme.isDark ? 0.22 : 0.12)
                                Label {
                                    id: tag
                                    textFormat: Text.PlainText
                                    objectName: "returnTag"
                                    anchors.centerIn: parent
                                    text: returnCard.modelData.tagText
                                    font.pixelSize: Theme.labelMedium
                                    font.weight: Font.Bold
                                    color: parent.tint
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: Theme.spacingL
                    AppButton {
                        objectName: "returnButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        visible: details.returnable
                        outlined: true
                        tint: Theme.alert
                        iconName: "undo"
                        text: Tr.t("مرتجع", "Return")
                        focusPolicy: Qt.StrongFocus
                        onClicked: root.openReturn()
                        Keys.onReturnPressed: root.openReturn()
                        Keys.onEnterPressed: root.openReturn()
                    }
                    AppButton {
                        id: printButton
                        objectName: "printButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "printer"
                        text: Tr.t("طباعة الوصل", "Print receipt")
                        focusPolicy: Qt.StrongFocus
                        onClicked: details.printReceipt()
                        Keys.onReturnPressed: details.printReceipt()
                        Keys.onEnterPressed: details.printReceipt()
                    }
                }
            }
        }
    }
}
