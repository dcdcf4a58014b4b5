import QtQuick
import Korvanta.AppUi
import Korvanta.Settings.Directories

// Over the shell: pushes the technicians and spare-parts categories pages when another
// feature asks for them, and shows the technicians pane's add, edit and delete dialogs.
Item {
    id: root
    objectName: "settingsDirectoriesHost"

    TechnicianDialogs { id: paneDialogs; objectName: "paneTechnicianDialogs"; paneLabels: true }

    Connections {
        target: TechnicianOps
        function onManagementPageRequested() {
            Navigator.push(Qt.resolvedUrl("TechniciansManagementPage.qml"), {}, {});
        }
        function onAddRequested() { paneDialogs.openAdd(); }
        function onEditRequested(name, phone) { paneDialogs.openEdit(name, phone); }
        function onDeleteRequested(name) { paneDialogs.openDelete(name); }
    }
    Connections {
        target: CategoryOps
        function onInventoryCategoriesPageRequested() {
            Navigator.push(Qt.resolvedUrl("InventoryCategoriesManagementPage.qml"), {}, {});
        }
    }
}
