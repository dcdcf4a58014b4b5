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

    readonly property metricsStripLayout layout: DesktopPanelLayout.metrics(width, DesktopScale.factor, compact)
    readonly property bool narrow: DesktopScale.windowWidth < 1300
    readonly property metricsCardSizes sizes: narrow ? DesktopScale.metricsCardNarrow : DesktopScale.metricsCard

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
                readonly property real padH: root.sizes.padH
                readonly property real padV: root.sizes.padV
                readonly property real tile: root.sizes.tile
                radius: root.sizes.radius
                color: Theme.card
                border.width: 1
                border.color: Theme.cardBorder
                Row {
                    id: cardRow
                    x: card.padH
                    y: card.padV
                    width: card.width - 2 * card.padH
                    spacing: root.sizes.rowGap
                    Rectangle {
                        width: card.tile
                        height: card.tile
                        radius: Theme.radiusM
                        color: Theme.alpha(card.tone, 0.14)
                        AppIcon {
                            anchors.centerIn: parent
                            name: card.modelData.icon
                            size: root.sizes.icon
                            color: card.tone
                        }
                    }
                    Column {
                        width: cardRow.width - card.tile - cardRow.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: root.sizes.textGap
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: card.modelData.label
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(root.sizes.labelFont)
                            font.weight: Font.Medium
                            color: Theme.muted
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: card.modelData.value
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(root.sizes.valueFont)
                            font.weight: Font.ExtraBold
                            color: Theme.text
                        }
                    }
                }
            }
        }
    }
}
