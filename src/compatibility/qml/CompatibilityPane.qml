import QtQuick
import Korvanta.Compatibility

// The shell's compatibility pane: the page embedded, given what the pane slot gives.
Item {
    id: root
    objectName: "compatibilityPane"
    property QtObject host: null
    property real windowWidth: width

    CompatibilityPage {
        anchors.fill: parent
        embedded: true
        host: root.host
        windowWidth: root.windowWidth
    }
}
