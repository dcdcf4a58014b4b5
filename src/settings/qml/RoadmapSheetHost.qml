import QtQuick
import Korvanta.Settings

// Opens the roadmap sheet when the roadmap operations have read a roadmap for it, and tells
// them when it has closed. The shell hosts one of these over every section.
Item {
    objectName: "roadmapSheetHost"
    Connections {
        target: RoadmapOps
        function onSheetRequested() {
            sheet.open();
        }
    }
    RoadmapSheet {
        id: sheet
        objectName: "roadmapSheet"
        sheet: RoadmapOps.sheet
        onClosed: RoadmapOps.roadmapSheetClosed()
    }
}
