import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Reports

// One block of a panel, drawn by its kind.
Item {
    id: root
    property var block: ({})
    property ReportsPageState pageState
    property real screenHeight: 820

    implicitHeight: loader.implicitHeight

    // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
    // qmllint disable unqualified
    Loader {
        id: loader
        width: root.width
        sourceComponent: {
            switch (root.block.kind) {
            case "grid": return gridBlock;
            case "lines": return linesBlock;
            case "progress": return progressBlock;
            case "note": return noteBlock;
            case "chart": return chartBlock;
            case "months": return monthsBlock;
            default: return gapBlock;
            }
        }
    }

    Component {
        id: gridBlock
        ReportMetricGrid {
            tiles: root.block.tiles || []
            minTileWidth: root.block.minTileWidth || 148
            compact: root.block.compact === true
            pageState: root.pageState
        }
    }
    Component {
        id: linesBlock
        Column {
            spacing: Theme.spacingM
            Repeater {
                model: root.block.items || []
                delegate: ReportLineItem {
                    required property var modelData
                    width: root.width
                    item: modelData
                }
            }
        }
    }
    Component {
        id: progressBlock
        Column {
            spacing: Theme.spacingM
            Repeater {
                model: root.block.items || []
                delegate: ReportProgressRow {
                    required property var modelData
                    width: root.width
                    item: modelData
                }
            }
        }
    }
    Component {
        id: noteBlock
        ReportEmptyInline { text: root.block.text || "" }
    }
    Component {
        id: chartBlock
        ModernBarChart {
            points: root.block.points || []
            largest: root.block.scale || 1
            pageState: root.pageState
            screenHeight: root.screenHeight
        }
    }
    Component {
        id: monthsBlock
        Column {
            spacing: Theme.spacingL
            Repeater {
                model: root.block.bars || []
                delegate: ReportMonthBar {
                    required property var modelData
                    width: root.width
                    bar: modelData
                }
            }
        }
    }
    Component {
        id: gapBlock
        Item { implicitHeight: Math.max(0, (root.block.size || 0) - 12) }
    }
    // qmllint enable unqualified
}
