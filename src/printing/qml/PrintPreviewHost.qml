import QtQuick
import Korvanta.Printing

// Shows each preview the print operations ask for over the window it sits in.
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
}
