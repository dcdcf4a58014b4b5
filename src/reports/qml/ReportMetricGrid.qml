import QtQuick
import Korvanta.Reports

// Tiles that wrap 10 apart; their columns and width follow the page state's grid rule.
Flow {
    id: root
    property var tiles: []
    property real minTileWidth: 148
    property bool compact: false
    property ReportsPageState pageState
    readonly property real tileWidth: pageState ? pageState.metricTileWidth(width, minTileWidth) : minTileWidth

    spacing: 10
    // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
    // qmllint disable unqualified
    Repeater {
        model: root.tiles
        delegate: ReportMetricTile {
            required property var modelData
            width: root.tileWidth
            icon: modelData.icon
            label: modelData.label
            value: modelData.value
            tone: modelData.tone
            compact: root.compact
        }
    }
    // qmllint enable unqualified
}
