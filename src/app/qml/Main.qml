import QtQuick
import Korvanta.Shell
import Korvanta.Printing
import Korvanta.Inventory
import Korvanta.AppUi

KorvantaApp {
    PrintPreviewHost {}
    // The spare-parts page of its own, asked for by the alerts sheet and the device form.
    Connections {
        target: InventoryOps
        function onInventoryPageRequested() {
            Navigator.push("qrc:/Korvanta/Inventory/InventoryPage.qml", {embedded: false}, {});
        }
        // A ticket's details page asks for the damage form of its ticket.
        function onDamageFormRequested(itemId, deviceRowId) {
            InventoryForms.openDamageForm(itemId, deviceRowId);
        }
    }
}
