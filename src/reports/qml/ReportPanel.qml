import QtQuick
import Korvanta.Reports

// One panel of a report section: a titled surface, or a ranking card.
Item {
    id: root
    property var panel: ({})
    property ReportsPageState pageState
    property real screenHeight: 820

    implicitHeight: loader.implicitHeight

    // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
    // qmllint disable unqualified
    Loader {
        id: loader
        width: root.width
        sourceComponent: root.panel.kind === "rank" ? rankCard : surface
    }
    Component {
        id: surface
        ReportSectionSurface {
            panel: root.panel
            pageState: root.pageState
            screenHeight: root.screenHeight
        }
    }
    Component {
        id: rankCard
        RankCard { panel: root.panel }
    }
    // qmllint enable unqualified
}
