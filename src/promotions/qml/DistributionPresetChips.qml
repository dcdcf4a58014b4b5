import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Promotions

// The chips build in the repeater's context of their own and reach the row by id.
// qmllint disable unqualified

// The period presets of the eligibility rules as chips: all data, the last 90 or 30 days,
// this month. The chip of the preset in force is filled.
Flow {
    id: presets
    required property DistributionSheetState sheet
    spacing: Theme.spacingM
    Repeater {
        model: [{key: "all", label: Tr.t("كل البيانات", "All data")},
                {key: "90", label: Tr.t("آخر 90 يوماً", "Last 90 days")},
                {key: "30", label: Tr.t("آخر 30 يوماً", "Last 30 days")},
                {key: "month", label: Tr.t("هذا الشهر", "This month")}]
        delegate: AbstractButton {
            id: chip
            required property var modelData
            readonly property bool selected: presets.sheet.preset === chip.modelData.key
            objectName: "preset_" + chip.modelData.key
            implicitWidth: chipLabel.implicitWidth + 28
            implicitHeight: 34
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            onClicked: presets.sheet.applyPreset(chip.modelData.key)
            Keys.onReturnPressed: presets.sheet.applyPreset(chip.modelData.key)
            background: Rectangle {
                radius: 17
                color: chip.selected ? Theme.discountPurple : chip.hovered ? Theme.hover : Theme.fieldFill
                border.width: chip.visualFocus ? 2 : 1
                border.color: chip.visualFocus ? Theme.accent : chip.selected ? Theme.discountPurple : Theme.surfaceBorder
            }
            contentItem: Label {
                id: chipLabel
                textFormat: Text.PlainText
                text: chip.modelData.label
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
                color: chip.selected ? Theme.onColour : Theme.text
            }
        }
    }
}
