import QtQuick
import Korvanta.Printing

// Shows each preview the print operations ask for over the window it sits in.
Item {
    id: root
    anchors.fill: parent

    Component {
        id: dialogComponent
        PrintPreviewDialog {}
    }

    Connections {
        target: PrintOps
        function onPreviewRequested(state) {
            const dialog = dialogComponent.createObject(root, { preview: state })
            dialog.closed.connect(function() { dialog.destroy() })
            dialog.open()
        }
    }
}
