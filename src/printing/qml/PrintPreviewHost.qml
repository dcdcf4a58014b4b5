import QtQuick
import Korvanta.Printing

// Shows each preview the print operations ask for over the window it sits in, and the
// barcode print sheet the stock prints open.
Item {
    id: root
    anchors.fill: parent

    Component {
        id: dialogComponent
        // Each preview lives until it is answered; destroy() is deferred past the handler.
        PrintPreviewDialog { onClosed: destroy() }
    }

    Connections {
        target: PrintOps
        function onPreviewRequested(state) {
            const dialog = dialogComponent.createObject(root, { preview: state }) as PrintPreviewDialog
            dialog.open()
        }
    }

    Component {
        id: barcodeSheetComponent
        StockBarcodePrintSheet { onClosed: destroy() }
    }

    Connections {
        target: PrintOps
        function onBarcodeSheetRequested(sheet) {
            const shown = barcodeSheetComponent.createObject(root, { sheet: sheet }) as StockBarcodePrintSheet
            shown.open()
        }
    }
}
