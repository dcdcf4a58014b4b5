import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The record's extra information: an info icon and the lines.
Rectangle {
    id: root
    property string text
    property color accent: Theme.sky
    implicitHeight: infoText.implicitHeight + 20
    radius: Theme.radiusL
    color: Qt.rgba(accent.r, accent.g, accent.b, Theme.isDark ? 0.10 : 0.06)
    AppIcon {
        id: infoIcon
        anchors.left: parent.left
        anchors.leftMargin: 10
        y: 11
        name: "info"
        size: 16
        color: root.accent
    }
    Label {
        id: infoText
        textFormat: Text.PlainText
        objectName: "extraInfo"
        anchors.left: infoIcon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        text: root.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        color: Theme.textSecondary
    }
}
