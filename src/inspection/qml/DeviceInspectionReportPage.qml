import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inspection

// The device check: find adb, choose a ready phone, scan it and read the graded report. Shown
// in the shell's "Device check" pane, which gives the title, so the page has no title bar.
AppPage {
    id: root
    objectName: "deviceInspectionReportPage"

    DeviceInspectionState {
        id: inspection
        objectName: "pageState"
        workshop: Workshop
    }
    // Devices are listed once on opening, then only on Refresh.
    Component.onCompleted: inspection.refresh()

    readonly property real sidePadding: root.embedded ? 20 : 16

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 20 + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: root.sidePadding
            y: 20
            width: scroller.width - 2 * root.sidePadding
            spacing: 0

            InspectionHeaderCard {
                objectName: "headerCard"
                width: column.width
                inspection: inspection
            }
            Item { width: 1; height: 12; visible: notice.visible }
            InspectionNoticeCard {
                id: notice
                objectName: "noticeCard"
                width: column.width
                visible: inspection.errorMessage.trim().length > 0
                message: inspection.errorMessage
            }
            Item { width: 1; height: 12 }
            InspectionScanningCard {
                objectName: "scanningCard"
                width: column.width
                visible: inspection.inspecting
            }
            InspectionEmptyState {
                objectName: "emptyState"
                width: column.width
                visible: !inspection.inspecting && !inspection.findings.hasReport
            }
            InspectionSectionsDashboard {
                objectName: "dashboard"
                width: column.width
                visible: !inspection.inspecting && inspection.findings.hasReport
                inspection: inspection
                sections: inspection.findings.sections
                onCopyImeiRequested: (value) => inspection.copyImei(value)
            }
        }
    }
}
