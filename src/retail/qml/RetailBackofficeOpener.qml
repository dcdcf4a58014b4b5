import QtQuick
import Korvanta.Retail

// Pushes the products-and-sales page whenever retail is asked for it (the shell's Storehouse
// action, the cashier's grid button and "Open log", the low-stock alerts). The shell loads
// one of these while the point of sale is part of the application.
Item {
    objectName: "retailBackofficeOpener"
    Connections {
        target: RetailOps
        function onRetailBackofficePageRequested() {
            RetailPages.openRetailBackofficePage();
        }
    }
}
