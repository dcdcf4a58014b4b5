import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Settings

// The shell's "Feedback & Requests" pane: the form in a scrolling list of its own.
AppPage {
    id: root
    objectName: "feedbackPane"

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: panel.implicitHeight + 36
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        FeedbackRequestsPanel {
            id: panel
            objectName: "feedbackPanePanel"
            embeddedInShell: true
            x: Math.max(18, (scroller.width - width) / 2)
            y: 18
            width: Math.min(760, scroller.width - 36)
        }
    }
}
