import QtQuick
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Reports.Technicians

// "Manage technicians": how each known technician is doing; a ticket tapped in a details
// sheet opens that ticket.
DesktopUtilityFrame {
    id: root
    objectName: "techniciansPane"

    iconName: "user-cog"
    accent: Theme.sky
    title: Tr.t("إدارة الفنيين", "Manage technicians")
    subtitle: Tr.t("أداء كل فني: الأجهزة المستلمة والمسلّمة والمتأخرة والأرباح", "Each technician's performance: received, delivered and overdue devices and profit")

    TechniciansPerformanceView {
        width: parent.width
        onDeviceRequested: (deviceId) => { if (root.host) root.host.requestAction("openDevice:" + deviceId) }
    }
}
