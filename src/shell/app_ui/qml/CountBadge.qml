import QtQuick
import QtQuick.Controls

// The red count pill of a header button.
Rectangle {
    id: root
    property string text
    property color borderTint: Theme.onColour

    visible: text.length > 0
    width: Math.max(16, label.implicitWidth + 8)
    height: Math.max(16, label.implicitHeight + 2)
    radius: height / 2
    color: Theme.alert
    border.width: 1
    border.color: borderTint

    Label {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.text
        color: Theme.onColour
        font.family: Theme.fontFamily
        font.pixelSize: Theme.badgeText
        font.bold: true
    }
}
