pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// "Summary Reports": the eight tiles whose taps set the list filters or open a pane.
Rectangle {
    id: root
    required property HomeDashboardState dashboard
    readonly property real pad: DesktopScale.homeStats.pad
    readonly property homeStatsGridLayout grid: HomeLayout.statsGrid(width - 2 * pad, DesktopScale.factor)

    implicitHeight: content.implicitHeight + 2 * pad
    radius: Theme.radiusXxl
    color: Theme.card
    border.width: 1
    border.color: Theme.isDark ? Theme.alpha(Theme.cardBorder, 0.6) : Theme.cardBorder

    Column {
        id: content
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        spacing: DesktopScale.homeStats.sectionGap
        Row {
            width: parent.width
            spacing: DesktopScale.homeStats.titleRowGap
            Rectangle {
                width: DesktopScale.homeStats.accentBarWidth; height: DesktopScale.homeStats.accentBarHeight; radius: DesktopScale.homeStats.accentBarRadius
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - DesktopScale.homeStats.accentBarWidth - parent.spacing
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: Tr.t("ملخص التقارير", "Summary Reports")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.homeStats.titleFont)
                font.weight: Font.Bold
                color: Theme.titleText
            }
        }
        Flow {
            width: parent.width
            spacing: root.grid.spacing
            Repeater {
                model: root.dashboard.statTiles
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "statTile" + index
                    width: root.grid.tileWidth
                    padding: DesktopScale.homeStats.tilePadding
                    Accessible.name: modelData.label
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    onClicked: root.dashboard.activateTile(index)
                    readonly property bool dark: Theme.isDark
                    readonly property color tone: modelData.color
                    background: Item {
                        // With a figure: a diagonal tint of the tile's colour; without: a quiet surface.
                        GradientBox {
                            anchors.fill: parent
                            radius: DesktopScale.homeStats.tileRadius
                            borderWidth: 1
                            startColor: tile.modelData.hasValue ? Theme.alpha(tile.tone, tile.dark ? 0.12 : 0.06)
                                                                : Theme.quietTileStart
                            endColor: tile.modelData.hasValue ? Theme.alpha(tile.tone, tile.dark ? 0.04 : 0.02)
                                                              : Theme.quietTileEnd
                            borderColor: tile.modelData.hasValue ? Theme.alpha(tile.tone, tile.dark ? 0.25 : 0.15)
                                                                 : Theme.quietTileBorder
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: DesktopScale.homeStats.tileRadius
                            color: Theme.alpha(tile.tone, tile.pressed ? 0.1 : tile.dark ? 0.1 : 0.05)
                            visible: tile.hovered || tile.pressed
                            Behavior on opacity { NumberAnimation { duration: 200 } }
                        }
                    }
                    contentItem: Column {
                        spacing: DesktopScale.homeStats.tileGap
                        // The figure beside its icon; an amount too long for the room beside it
                        // (a workshop's total debts in dinars) goes under the icon, the whole
                        // width of the tile, and takes a smaller size only if even that is short.
                        Item {
                            id: figureRow
                            readonly property real besideWidth: width - iconTile.width - 6
                            readonly property bool stacked: natural.advanceWidth > besideWidth
                            width: parent.width
                            height: stacked ? iconTile.height + 4 + figure.height : Math.max(iconTile.height, figure.height)
                            TextMetrics {
                                id: natural
                                font: figure.font
                                text: figure.text
                            }
                            Rectangle {
                                id: iconTile
                                anchors.left: parent.left
                                y: figureRow.stacked ? 0 : (figureRow.height - height) / 2
                                width: DesktopScale.homeStats.iconTile; height: width; radius: DesktopScale.homeStats.iconTileRadius
                                color: Theme.alpha(tile.tone, tile.dark ? 0.2 : 0.12)
                                AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: DesktopScale.homeStats.icon; color: tile.tone }
                            }
                            Text {
                                id: figure
                                textFormat: Text.PlainText
                                objectName: "statFigure"
                                anchors.right: parent.right
                                y: figureRow.stacked ? iconTile.height + 4 : (figureRow.height - height) / 2
                                width: figureRow.stacked ? figureRow.width : figureRow.besideWidth
                                horizontalAlignment: Text.AlignRight
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Theme.sp(DesktopScale.homeStats.labelFont)
                                elide: Text.ElideRight
                                text: tile.modelData.value
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.homeStats.valueFont)
                                font.weight: Font.ExtraBold
                                color: tile.modelData.hasValue ? Theme.figureText
                                                               : Theme.figureTextEmpty
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: tile.modelData.label
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(DesktopScale.homeStats.labelFont)
                            font.weight: Font.DemiBold
                            color: Theme.figureLabel
                        }
                    }
                }
            }
        }
    }
}
