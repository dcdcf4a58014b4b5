import QtQuick
import Korvanta.AppUi
import Korvanta.Whatsapp

// Pushes the WhatsApp center as a page of its own when the shell's action or a sender's
// "Link WhatsApp" notice asks for it. The shell hosts one of these.
Item {
    objectName: "whatsappCenterOpener"
    Connections {
        target: WhatsappOps
        function onCenterPageRequested() {
            Navigator.push(Qt.resolvedUrl("WhatsappCenterPage.qml"), {}, {});
        }
    }
}
