pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// The framed list of what adb sees: the adb path, then every device in any state with its
// state chip; the chosen one carries a filled blue check.
Rectangle {
    id: root
    property string adbPath
    // Each {serial, state, title, isSelected}.
    property var devices: []

    implicitHeight: column.implicitHeight + 20
    radius: Theme.radiusXl
    color: Theme.isDark ? Theme.alpha(Theme.onColour, 0.03) : Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingM

        Text {
            textFormat: Text.PlainText
            objectName: "adbPathLine"
            Layout.fillWidth: true
            visible: root.adbPath.length > 0
            // One left-to-right line whatever the page's direction.
            LayoutMirroring.enabled: false
            text: "\u200E" + Tr.t("مسار ADB", "ADB path") + ": \u2066" + root.adbPath + "\u2069"
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "noDevicesLine"
            Layout.fillWidth: true
            visible: root.devices.length === 0
            text: Tr.t("لا توجد أجهزة ظاهرة من ADB حالياً.", "No devices are currently visible from ADB.")
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            objectName: "deviceRows"
            model: root.devices
            delegate: RowLayout {
                id: row
                required property var modelData
                readonly property color stateTone: Theme.adbStateTone(row.modelData.state)
                Layout.fillWidth: true
                spacing: Theme.spacingM
                InspectionIcon {
                    name: row.modelData.isSelected ? "check-circle" : "circle"
                    size: 18
                    color: row.modelData.isSelected ? Theme.inspectionBlue : row.stateTone
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "\u2066" + row.modelData.title + "\u2069"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    horizontalAlignment: Text.AlignLeft
                }
                InspectionStatusChip {
                    objectName: "stateChip"
                    text: row.modelData.state
                    tone: row.stateTone
                }
            }
        }
    }
}
