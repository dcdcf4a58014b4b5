pragma ComponentBehavior: Bound

import QtQuick
import Korvanta.Inspection

// The report's sections in order, in reading order across 1, 2 or 3 columns (from 820 and
// 1,320 px), 12 px apart; each card as tall as its content.
Item {
    id: root
    required property DeviceInspectionState inspection
    property var sections: []
    signal copyImeiRequested(string value)

    readonly property int columns: root.inspection.layout.dashboardColumns(width)
    readonly property real cardWidth: root.inspection.layout.dashboardCardWidth(width)
    implicitHeight: cutNotice.visible ? cutNotice.height + 12 + grid.implicitHeight : grid.implicitHeight

    // The report's header: an output cut at the cap is never read as a whole one.
    InspectionNoticeCard {
        id: cutNotice
        objectName: "cutNotice"
        width: root.width
        visible: root.inspection.findings.cut
        caution: true
        message: root.inspection.findings.cutNotice
    }

    // Cards of one row share its top; each column is not packed, so the order reads across.
    Grid {
        id: grid
        objectName: "sectionsGrid"
        y: cutNotice.visible ? cutNotice.height + 12 : 0
        width: root.width
        columns: root.columns
        columnSpacing: 12
        rowSpacing: 12
        verticalItemAlignment: Grid.AlignTop
        Repeater {
            model: root.sections
            delegate: InspectionSectionCard {
                required property var modelData
                width: root.cardWidth
                section: modelData
                onCopyImeiRequested: (value) => root.copyImeiRequested(value)
            }
        }
    }
}
