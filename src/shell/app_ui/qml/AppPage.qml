import QtQuick
import QtQuick.Controls

// The base of every page. Embedded in the shell it draws no background of its own. A page
// reads in its language's direction wherever it is shown, on the stack or on its own.
Page {
    id: root
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    // What the shell's pane slot gives a page it shows, and all it gives: the shell's pane host
    // (null on a page of its own) and the window's width. A page in a pane is embedded.
    property QtObject host: null
    property real windowWidth: width
    property bool embedded: root.host !== null
    // Set by Navigator for a page opened to give back a value.
    property var resultHandler: null

    function close(result) {
        Navigator.close(root, result);
    }

    padding: 0
    font.family: Theme.fontFamily
    background: Rectangle {
        color: root.embedded ? Theme.transparent : Theme.background
    }
}
