import QtQuick
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Modularity

// "Manage technicians": the summary tiles and one row per known technician with its details,
// edit and delete; a ticket tapped in a details sheet opens that ticket.
DesktopUtilityFrame {
    id: root
    objectName: "techniciansPane"
    // The shell around the pane when it loaded the pane as its entry's page.
    property PaneHost host: null

    iconName: "user-cog"
    accent: Theme.sky
    title: Tr.t("إدارة الفنيين", "Manage technicians")
    subtitle: Tr.t("أضف الفنيين واحفظ أرقامهم واربطهم بالأجهزة والمهام المجدولة.", "Add technicians, save their phone numbers, and link them to assigned devices.")

    // The technicians' management answers the action with its add dialog.
    actions: [
        DesktopUtilityHeaderAction {
            objectName: "addTechnicianAction"
            label: Tr.t("إضافة فني", "Add technician")
            iconName: "user-plus"
            color: Theme.accent
            primary: true
            onClicked: if (root.host) root.host.requestAction(ShellAction.AddTechnician)
        }
    ]

    // The body the technicians' management registered (none: the header alone), given the
    // shell around the pane.
    Loader {
        id: body
        objectName: "techniciansPaneBodyLoader"
        width: parent.width
        readonly property string slotName: "techniciansPaneBody"
        readonly property string page: root.host ? String(root.host.sectionPages[body.slotName] || "") : ""
        onPageChanged: load()
        Component.onCompleted: load()
        function load() {
            if (body.page.length > 0)
                body.setSource(body.page, {host: root.host});
            else
                body.source = "";
        }
    }
}
