pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Rates

// "USD/IQD calculator": the rate chips, the dollar and dinar fields (side by side from 700 of
// width), the rate field, the presets and the result line. The field written last is the
// source; the state writes the other one. Every field reads left to right.
SoftCard {
    id: root
    objectName: "calculatorCard"

    TivranoCalculatorState {
        id: calc
        objectName: "calculatorState"
        operations: RatesOps
    }
    // A fresh calculator over the rates the dialog was opened with, the dollar field ready.
    function begin(sellRate: real, buyRate: real) {
        calc.start(sellRate, buyRate);
        usdField.input.forceActiveFocus();
    }

    padding: 16
    contentItem: Column {
        id: column
        spacing: Theme.spacingXxl

        Item {
            width: column.width
            height: Math.max(44, heading.implicitHeight)
            Rectangle {
                id: tile
                anchors.left: parent.left
                width: 44; height: 44; radius: Theme.radiusXl
                color: Theme.alpha(Theme.inspectionBlue, 0.14)
                AppIcon { anchors.centerIn: parent; name: "arrows-left-right"; size: 22; color: Theme.inspectionBlue }
            }
            Column {
                id: heading
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                spacing: Theme.spacingXxs
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حاسبة الدولار والدينار", "USD/IQD calculator")
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Bold
                    color: Theme.titleText
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("تحويل مباشر حسب سعر البورصة أو سعر تختاره.", "Convert using the borsa rate or your own rate.")
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
        }

        Flow {
            objectName: "rateChips"
            width: column.width
            spacing: Theme.spacingM
            Repeater {
                model: calc.rateChips
                TivranoChip {
                    required property var modelData
                    objectName: "rateChip" + modelData.mode
                    text: modelData.label
                    selected: modelData.selected
                    tint: modelData.mode === TivranoCalculatorState.Buy ? Theme.success
                        : modelData.mode === TivranoCalculatorState.Manual ? Theme.caution : Theme.inspectionBlue
                    onClicked: calc.selectRateMode(modelData.mode)
                }
            }
        }

        Flow {
            id: amounts
            width: column.width
            spacing: Theme.spacingL
            readonly property bool sideBySide: calc.fieldsSideBySide(width)
            readonly property real fieldWidth: sideBySide ? (width - 10) / 2 : width
            TivranoAmountField {
                id: usdField
                objectName: "usdField"
                width: amounts.fieldWidth
                label: Tr.t("الدولار", "US dollars")
                suffix: "USD"
                iconName: "dollar-coin"
                text: calc.usdText
                onEdited: (text) => calc.editUsd(text)
            }
            TivranoAmountField {
                objectName: "iqdField"
                width: amounts.fieldWidth
                label: Tr.t("الدينار العراقي", "Iraqi dinars")
                suffix: Tr.t("د.ع", "IQD")
                iconName: "banknote"
                text: calc.iqdText
                onEdited: (text) => calc.editIqd(text)
            }
        }

        TivranoAmountField {
            objectName: "rateField"
            width: column.width
            label: Tr.t("السعر لكل 1 دولار", "Rate per 1 USD")
            suffix: Tr.t("د.ع", "IQD")
            iconName: "gauge"
            text: calc.rateText
            onTapped: calc.rateFieldTapped()
            onEdited: (text) => calc.editRate(text)
        }

        Flow {
            objectName: "presets"
            width: column.width
            spacing: Theme.spacingM
            AppButton {
                id: preset100
                objectName: "preset100Button"
                outlined: true
                tint: Theme.inspectionBlue
                text: "100 USD"
                focusPolicy: Qt.StrongFocus
                onClicked: calc.applyUsdPreset(100)
                Keys.onReturnPressed: preset100.clicked()
                Keys.onEnterPressed: preset100.clicked()
            }
            AppButton {
                id: preset1000
                objectName: "preset1000Button"
                outlined: true
                tint: Theme.inspectionBlue
                text: "1,000 USD"
                focusPolicy: Qt.StrongFocus
                onClicked: calc.applyUsdPreset(1000)
                Keys.onReturnPressed: preset1000.clicked()
                Keys.onEnterPressed: preset1000.clicked()
            }
            AppButton {
                id: clearButton
                objectName: "clearButton"
                outlined: true
                tint: Theme.slate
                text: Tr.t("مسح", "Clear")
                focusPolicy: Qt.StrongFocus
                onClicked: calc.clear()
                Keys.onReturnPressed: clearButton.clicked()
                Keys.onEnterPressed: clearButton.clicked()
            }
        }

        Rectangle {
            id: resultBox
            objectName: "resultBox"
            readonly property color tone: calc.hasRate ? Theme.success : Theme.caution
            width: column.width
            implicitHeight: result.implicitHeight + 24
            height: implicitHeight
            radius: Theme.radiusXl
            color: Theme.alpha(resultBox.tone, Theme.isDark ? 0.16 : 0.08)
            border.width: 1
            border.color: Theme.alpha(resultBox.tone, 0.32)
            Label {
                id: result
                textFormat: Text.PlainText
                objectName: "resultText"
                x: 12; y: 12
                width: parent.width - 24
                horizontalAlignment: Text.AlignLeft
                text: "\u200E" + calc.resultText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Bold
                color: Theme.ink(resultBox.tone)
            }
        }
    }
}
