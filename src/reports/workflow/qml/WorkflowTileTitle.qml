import QtQuick
import Korvanta.AppUi

// A tile's bold title with its pill at the end.
Item {
    id: root
    property string text
    property string pillText
    property color pillColor: Theme.accent
    implicitHeight: Math.max(pill.height, label.implicitHeight)
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: pill.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textBodyStrong
        font.weight: Font.Bold
    }
    TinyInfoChip {
        id: pill
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        tone: root.pillColor
        text: root.pillText
    }
}
