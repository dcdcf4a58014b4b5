import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One chip of the home header: an icon and a label in the chip's colour on a tint of it. Where
// the header is short of room the chip shows its short label (the figure alone, or nothing:
// the icon with the label as its tooltip), so that the chips stay on one line.
AbstractButton {
    id: root
    property string iconName
    property color tone: Theme.accent
    property string label
    property string shortLabel
    property bool compactLabel: false
    readonly property string shownLabel: root.compactLabel ? root.shortLabel : root.label
    // The width with the whole label, whatever is shown: what the header measures its room by.
    readonly property real fullWidth: Math.min(DesktopScale.header.indicatorMaxWidth,
                                               DesktopScale.header.indicatorIcon + 6 + fullText.advanceWidth + 20)
    TextMetrics {
        id: fullText
        text: root.label
        font.family: Theme.fontFamily
        font.pixelSize: Theme.sp(DesktopScale.header.indicatorFont)
        font.weight: Font.ExtraBold
    }

    padding: 0
    implicitWidth: Math.min(DesktopScale.header.indicatorMaxWidth, chipRow.implicitWidth + 20)
    ToolTip.visible: root.compactLabel && root.hovered && root.shortLabel.length === 0
    ToolTip.text: root.label
    implicitHeight: chipRow.implicitHeight + 14
    Accessible.name: label
    background: Rectangle {
        radius: DesktopScale.header.indicatorRadius
        color: Theme.alpha(root.tone, (Theme.isDark ? 0.16 : 0.09) + (root.hovered ? 0.05 : 0))
        border.width: 1
        border.color: Theme.alpha(root.tone, 0.35)
    }
    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: Theme.spacingS
            AppIcon {
                name: root.iconName
                size: DesktopScale.header.indicatorIcon
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                visible: root.shownLabel.length > 0
                width: Math.min(implicitWidth, DesktopScale.header.indicatorMaxWidth - 44)
                text: root.shownLabel
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.header.indicatorFont)
                font.weight: Font.ExtraBold
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
