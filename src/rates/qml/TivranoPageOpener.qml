import QtQuick
import Korvanta.AppUi
import Korvanta.Rates

// Pushes the quotes page as a page of its own when the shell's action asks for it (only while
// the section may be shown). The shell hosts one of these while the quotes are part of the
// application.
Item {
    objectName: "tivranoPageOpener"
    Connections {
        target: RatesOps
        function onPageRequested() {
            Navigator.push(Qt.resolvedUrl("TivranoBorsaPage.qml"), {}, {});
        }
    }
}
