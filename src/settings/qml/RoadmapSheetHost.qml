import QtQuick
import Korvanta.Settings

// Opens the roadmap sheet when the roadmap operations have read a roadmap for it, and tells
// them when it has closed. The shell hosts one of these over every section. The sheet is
// built the first time it opens and kept from then on, so a start-up that never shows the
// roadmap never holds it.
Item {
    id: host
    objectName: "roadmapSheetHost"
    Connections {
        target: RoadmapOps
        function onSheetRequested() {
            sheetLoader.active = true;
            (sheetLoader.item as RoadmapSheet).open();
        }
    }
    Loader {
        id: sheetLoader
        active: false
        sourceComponent: RoadmapSheet {
            objectName: "roadmapSheet"
            sheet: RoadmapOps.sheet
            onClosed: RoadmapOps.roadmapSheetClosed()
        }
    }
}
