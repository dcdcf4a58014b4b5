import QtQuick
import QtQuick.Controls

// The base of every page. Embedded in the shell it draws no background of its own. A page
// reads in its language's direction wherever it is shown, on the stack or on its own.
Page {
    id: root
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    property bool embedded: false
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
