import QtQuick
import Korvanta.AppUi
import Korvanta.Settings.Directories

// Over the shell: pushes the technicians and spare-parts categories pages when another
// feature asks for them, and shows the technicians pane's add, edit and delete dialogs. The
// dialogs are built the first time one is asked for and kept from then on, so a start-up that
// never edits a technician never holds them.
Item {
    id: root
    objectName: "settingsDirectoriesHost"

    function paneDialogs(): TechnicianDialogs {
        paneDialogsLoader.active = true;
        return paneDialogsLoader.item as TechnicianDialogs;
    }
    Loader {
        id: paneDialogsLoader
        active: false
        sourceComponent: TechnicianDialogs { objectName: "paneTechnicianDialogs"; paneLabels: true }
    }

    Connections {
        target: TechnicianOps
        function onManagementPageRequested() {
            Navigator.push(Qt.resolvedUrl("TechniciansManagementPage.qml"), {}, {});
        }
        function onAddRequested() { root.paneDialogs().openAdd(); }
        function onEditRequested(name, phone) { root.paneDialogs().openEdit(name, phone); }
        function onDeleteRequested(name) { root.paneDialogs().openDelete(name); }
    }
    Connections {
        target: CategoryOps
        function onInventoryCategoriesPageRequested() {
            Navigator.push(Qt.resolvedUrl("InventoryCategoriesManagementPage.qml"), {}, {});
        }
    }
}
