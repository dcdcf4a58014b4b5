pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Printing

// The barcode print sheet of a spare part or a retail product: the label preview, how many
// labels (field with minus and plus, quick-count chips) and the print button. Printing
// closes the sheet first; the job then runs on its own. Closing otherwise prints nothing.
AppDialog {
    id: root
    required property StockBarcodePrintSheetState sheet

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    objectName: "stockBarcodePrintSheet"
    dim: true
    focus: true
    width: Math.min(560, windowWidth)
    height: Math.min(Math.round(windowHeight * 0.9), body.implicitHeight + 24)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    onClosed: root.sheet.close()
    onOpened: countField.forceActiveFocus()

    Connections {
        target: root.sheet
        function onCloseRequested() { root.close() }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 180; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: Flickable {
        id: scroller
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        ColumnLayout {
            id: body
            width: scroller.width
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl

            SheetHandle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: Theme.spacingXl
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: Theme.radiusXl
                    color: Theme.alpha(Theme.accent, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "barcode"; size: 22; color: Theme.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("طباعة باركود", "Print barcode")
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "barcodeSheetName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: root.sheet.displayName
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                ToolButton {
                    id: closeButton
                    objectName: "barcodeSheetClose"
                    ToolTip.visible: closeButton.hovered
                    ToolTip.text: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                    contentItem: AppIcon { name: "x"; size: 20; color: Theme.textSecondary }
                    background: Rectangle { radius: Theme.radiusL; color: closeButton.hovered ? Theme.hover : Theme.transparent }
                }
            }

            BarcodeLabelPreview {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                name: root.sheet.name
                code: root.sheet.code
                priceText: root.sheet.priceText
            }

            Rectangle {
                objectName: "barcodeSheetWarning"
                visible: !root.sheet.hasBarcode
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                implicitHeight: warningRow.implicitHeight + 20
                radius: Theme.radiusXl
                color: Theme.alpha(Theme.caution, 0.12)
                border.width: 1
                border.color: Theme.alpha(Theme.caution, 0.45)
                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: Theme.spacingL
                    AppIcon { name: "warning"; size: 20; color: Theme.cautionDeep }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        text: Tr.t("أضف SKU / كود للمنتج قبل طباعة الباركود.", "Add an SKU / code before printing the barcode.")
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.Bold
                        color: Theme.cautionDeep
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("عدد الباركودات", "Barcode count")
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: Theme.spacingL
                AppButton {
                    objectName: "barcodeCountMinus"
                    outlined: true
                    implicitWidth: 52
                    text: "−"
                    onClicked: root.sheet.decrement()
                }
                TextField {
                    id: countField
                    objectName: "barcodeCountField"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    maximumLength: 3
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
                    placeholderText: "1"
                    placeholderTextColor: Theme.muted
                    color: Theme.text
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    leftPadding: 40
                    rightPadding: 64
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.raised
                        border.width: countField.activeFocus ? 2 : 1
                        border.color: countField.activeFocus ? Theme.accent : Theme.surfaceBorder
                    }
                    text: root.sheet.countText
                    onTextEdited: root.sheet.countText = text
                    onAccepted: root.sheet.finishEditing()
                    Keys.onEscapePressed: root.close()
                    // The cursor stays after the last digit, also for a count set by a button or a chip.
                    onTextChanged: cursorPosition = text.length
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Tr.isRightToLeft ? parent.width - width - 14 : 14
                        name: "layers"
                        size: 18
                        color: Theme.textSecondary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Tr.isRightToLeft ? 14 : parent.width - width - 14
                        text: Tr.t("نسخة", "copies")
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
                AppButton {
                    objectName: "barcodeCountPlus"
                    outlined: true
                    implicitWidth: 52
                    text: "+"
                    onClicked: root.sheet.increment()
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: Theme.spacingM
                Repeater {
                    model: root.sheet.chips
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "barcodeCountChip"
                        hoverEnabled: true
                        padding: 8
                        leftPadding: 14
                        rightPadding: 14
                        onClicked: root.sheet.chooseCount(chip.modelData.value)
                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: chip.modelData.label
                            font.pixelSize: Theme.bodyMedium
                            font.weight: chip.modelData.selected ? Font.ExtraBold : Font.Medium
                            color: chip.modelData.selected ? Theme.accent : Theme.text
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.modelData.selected ? Theme.alpha(Theme.accent, 0.14)
                                                           : chip.hovered ? Theme.hover : Theme.raised
                            border.width: 1
                            border.color: chip.modelData.selected ? Theme.accent : Theme.surfaceBorder
                        }
                    }
                }
            }

            AppButton {
                objectName: "barcodePrintButton"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 20
                iconName: "printer"
                enabled: root.sheet.hasBarcode
                text: root.sheet.printButtonText
                onClicked: root.sheet.print()
            }
        }
    }
}
