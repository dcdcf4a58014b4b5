import QtQuick
import Korvanta.AppUi

// The keyboard focus of a button, drawn around it.
Rectangle {
    anchors.fill: parent
    anchors.margins: -4
    radius: Theme.fieldRadius + 4
    color: "transparent"
    border.width: 2
    border.color: Theme.isDark ? "#FFFFFF" : Theme.titleText
    visible: parent.visualFocus
}
