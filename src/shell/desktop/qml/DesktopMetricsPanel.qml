pragma ComponentBehavior: Bound
import QtQuick
import Korvanta.AppUi
import Korvanta.Desktop

// The strip of up to four figure cards under the top header. `metrics` is a list of
// {label, value, icon, color}, computed by the shell for the selected section.
Item {
    id: root
    property var metrics: []
    property bool compact: false

    readonly property var layout: DesktopPanelLayout.metrics(width, DesktopScale.factor, compact)
    readonly property bool narrow: DesktopScale.windowWidth < 1300

    implicitHeight: metrics.length === 0 ? 0 : flow.implicitHeight
    visible: metrics.length > 0

    Flow {
        id: flow
        width: root.width
        spacing: root.layout.gap
        Repeater {
            model: root.metrics
            delegate: Rectangle {
                id: card
                required property var modelData
                // The shell may give the colour as a name; a colour property reads both.
                readonly property color tone: modelData.color
                width: root.layout.cardWidth
                implicitHeight: cardRow.implicitHeight + 2 * padV
                readonly property real padH: DesktopScale.size(root.narrow ? 12 : 14, 10, 17)
                readonly property real padV: DesktopScale.size(root.narrow ? 10 : 12, 8, 14)
                readonly property real tile: DesktopScale.size(root.narrow ? 34 : 38, 28, 42)
                radius: DesktopScale.size(12, 10, 14)
                color: Theme.card
                border.width: 1
                border.color: Theme.cardBorder
                Row {
                    id: cardRow
                    x: card.padH
                    y: card.padV
                    width: card.width - 2 * card.padH
                    spacing: DesktopScale.size(root.narrow ? 9 : 11, 7, 12)
                    Rectangle {
                        width: card.tile
                        height: card.tile
                        radius: 10
                        color: Theme.alpha(card.tone, 0.14)
                        AppIcon {
                            anchors.centerIn: parent
                            name: card.modelData.icon
                            size: DesktopScale.size(root.narrow ? 17 : 19, 14, 21)
                            color: card.tone
                        }
                    }
                    Column {
                        width: cardRow.width - card.tile - cardRow.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: DesktopScale.size(root.narrow ? 2 : 3, 2, 4)
                        Text {
                            width: parent.width
                            text: card.modelData.label
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(DesktopScale.size(root.narrow ? 11 : 11.5, 9.8, 12.8))
                            font.weight: Font.Medium
                            color: Theme.muted
                        }
                        Text {
                            width: parent.width
                            text: card.modelData.value
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(DesktopScale.size(root.narrow ? 15.2 : 17, 13.4, 19.4))
                            font.weight: Font.ExtraBold
                            color: Theme.text
                        }
                    }
                }
            }
        }
    }
}
