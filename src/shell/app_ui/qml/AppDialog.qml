import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A modal card centred over the window: the frame the small questions and forms share, so
// that a dialog's own file holds only what it asks. Esc and a press outside close it; a
// dialog that must not close so says so in its closePolicy.
Dialog {
    id: root
    // The widest the card grows; in a narrower window `sideRoom` stays free beside it.
    property real maxWidth: 440
    property real sideRoom: 48
    property real cornerRadius: Theme.radiusDialog

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(root.maxWidth, (parent ? parent.width : root.maxWidth + root.sideRoom) - root.sideRoom)
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.family: Theme.fontFamily

    background: Rectangle {
        radius: root.cornerRadius
        color: Theme.card
        border.width: 1
        border.color: Theme.cardBorder
    }
}
