pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports.Technicians

// The technicians' performance: the overview tiles over everyone, then one card per known
// technician. A tapped ticket of the details sheet is handed to the host.
Column {
    id: root
    objectName: "techniciansPerformanceView"
    signal deviceRequested(double deviceId)
    property alias performanceState: performance

    TechniciansPerformanceState { id: performance; workshop: Workshop }

    spacing: Theme.spacingXxxl

    TechnicianStatGrid {
        objectName: "overviewGrid"
        width: parent.width
        columns: performance.overviewColumns(width)
        tiles: performance.overviewTiles
    }

    EmptyState {
        visible: cardsRepeater.count === 0
        width: parent.width
        icon: "user-cog"
        message: Tr.t("لا يوجد فنيون بعد", "No technicians yet")
    }

    Flow {
        id: cardsFlow
        objectName: "technicianCards"
        width: parent.width
        spacing: Theme.spacingXxl
        readonly property int columns: width >= 900 ? 2 : 1
        Repeater {
            id: cardsRepeater
            model: performance.cards
            delegate: TechnicianPerformanceCard {
                required property var modelData
                required property int index
                width: (cardsFlow.width - (cardsFlow.columns - 1) * cardsFlow.spacing) / cardsFlow.columns
                card: modelData
                onDetailsRequested: if (performance.openDetails(index)) sheet.open()
                onEditRequested: performance.editTechnician(index)
                onDeleteRequested: performance.deleteTechnician(index)
            }
        }
    }

    TechnicianDetailsSheet {
        id: sheet
        objectName: "technicianDetailsSheet"
        parent: Overlay.overlay
        performance: performance
        onDeviceRequested: (deviceId) => root.deviceRequested(deviceId)
    }
}
