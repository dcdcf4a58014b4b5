import QtQuick
import Korvanta.AppUi

// A fully rounded pill: the text in the colour, bold and small, on the colour at 10 % with a
// border at 20 %.
Rectangle {
    id: root
    property string text
    property color tone: Theme.success

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Theme.alpha(root.tone, 0.10)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.20)

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.text
        color: root.tone
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelSmall
        font.weight: Font.Bold
    }
}
