import QtQuick
import Korvanta.Reports.Technicians
import Korvanta.Modularity

// The body of the shell's "Manage technicians" pane: the technicians' performance, with a
// ticket tapped in a details sheet handed to the shell around the pane.
TechniciansPerformanceView {
    id: root
    // The shell around the pane (requestAction), when there is one.
    property var host: null

    onDeviceRequested: (deviceId) => { if (root.host) root.host.requestAction(ShellAction.OpenDevice, deviceId) }
}
