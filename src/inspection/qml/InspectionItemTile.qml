import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One graded item: its symbol on a tinted square, the label with the grade's chip, the value
// (selectable, left to right when it reads so) and the note; an IMEI value gets a copy button.
Rectangle {
    id: root
    // {label, value, shownValue, severity, severityLabel, icon, note, looksLtr, canCopyImei}
    required property var item
    signal copyImeiRequested(string value)

    readonly property color tone: Theme.severityTone(root.item.severity)
    implicitHeight: row.implicitHeight + 20
    radius: Theme.radiusXl
    color: Theme.isDark ? Theme.alpha(Theme.onColour, 0.03) : Theme.raised
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.18)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingL

        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 34; height: 34; radius: Theme.radiusM
            color: Theme.alpha(root.tone, Theme.isDark ? 0.18 : 0.10)
            InspectionIcon { anchors.centerIn: parent; name: root.item.icon; size: 18; color: root.tone }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                Text {
                    textFormat: Text.PlainText
                    objectName: "itemLabel"
                    Layout.fillWidth: true
                    text: root.item.label
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignLeft
                }
                InspectionStatusChip {
                    objectName: "severityChip"
                    text: root.item.severityLabel
                    tone: root.tone
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                TextEdit {
                    objectName: "itemValue"
                    Layout.fillWidth: true
                    Layout.maximumHeight: valueMetrics.height * 4
                    clip: true
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.Wrap
                    text: root.item.looksLtr ? "\u2066" + root.item.value + "\u2069" : root.item.shownValue
                    color: Theme.text
                    selectionColor: Theme.alpha(Theme.inspectionBlue, 0.35)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignLeft
                    FontMetrics { id: valueMetrics; font.family: Theme.fontFamily; font.pixelSize: Theme.bodyMedium }
                }
                ToolButton {
                    id: copyButton
                    objectName: "copyImeiButton"
                    visible: root.item.canCopyImei
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 32
                    implicitHeight: 32
                    ToolTip.visible: hovered
                    ToolTip.text: Tr.t("نسخ IMEI", "Copy IMEI")
                    onClicked: root.copyImeiRequested(root.item.value)
                    contentItem: InspectionIcon { name: "copy"; size: 18; color: Theme.inspectionBlue }
                    background: Rectangle { radius: Theme.radiusS; color: copyButton.hovered ? Theme.hover : Theme.transparent }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "itemNote"
                Layout.fillWidth: true
                visible: root.item.note.length > 0
                text: root.item.note
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
