import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A modal card centred over the window: the frame the small questions and forms share, so
// that a dialog's own file holds only what it asks. Esc and a press outside close it; a
// dialog that must not close so says so in its closePolicy. One placed elsewhere (a sheet on
// the window's bottom edge) is not `centred` and gives its own x and y.
Dialog {
    id: root
    // The widest the card grows; in a narrower window `sideRoom` stays free beside it.
    property real maxWidth: 440
    property real sideRoom: 48
    property real cornerRadius: Theme.radiusDialog
    property bool centred: true
    // A sheet that sits on the bottom edge keeps its lower corners square.
    property bool squareBottom: false

    modal: true
    anchors.centerIn: root.centred ? Overlay.overlay : undefined
    width: Math.min(root.maxWidth, (parent ? parent.width : root.maxWidth + root.sideRoom) - root.sideRoom)
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.family: Theme.fontFamily

    background: Rectangle {
        radius: root.cornerRadius
        color: Theme.card
        border.width: 1
        border.color: Theme.cardBorder
        Rectangle {
            visible: root.squareBottom
            anchors.bottom: parent.bottom
            width: parent.width
            height: root.cornerRadius
            color: Theme.card
        }
    }
}
