pragma ComponentBehavior: Bound
import QtQuick
import Korvanta.AppUi

// Compact statistic tiles that wrap, `columns` to a row, 10 apart both ways.
Flow {
    id: root
    property var tiles: []
    property int columns: 2
    readonly property real tileWidth: (width - (columns - 1) * spacing) / columns

    spacing: Theme.spacingL
    Repeater {
        model: root.tiles
        delegate: GlassStatCard {
            required property var modelData
            width: root.tileWidth
            compact: true
            tappable: false
            iconName: modelData.icon
            label: modelData.label
            value: modelData.value
            tone: modelData.color
        }
    }
}
