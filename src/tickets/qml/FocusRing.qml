import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The keyboard focus of a button, drawn around it.
Rectangle {
    // The button the ring surrounds; the ring is placed inside it.
    required property AbstractButton target
    anchors.fill: target
    anchors.margins: -4
    radius: Theme.fieldRadius + 4
    color: Theme.transparent
    border.width: 2
    border.color: Theme.titleText
    visible: target.visualFocus
}
