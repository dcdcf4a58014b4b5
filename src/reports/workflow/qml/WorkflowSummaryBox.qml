import QtQuick
import Korvanta.AppUi

// The summary sentence on green (a seal with a tick) or, when tickets will be late, on red
// (a warning triangle).
Rectangle {
    id: root
    property string text
    property bool alarming: false
    readonly property color tone: alarming ? Theme.alert : Theme.success

    implicitHeight: Math.max(icon.height, label.implicitHeight) + 24
    radius: Theme.radiusXl
    color: Theme.alpha(tone, Theme.isDark ? 0.16 : 0.09)
    border.width: 1
    border.color: Theme.alpha(tone, 0.3)
    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: root.alarming ? "warning" : "badge-check"
        size: 20
        color: root.tone
    }
    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "summaryText"
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textBody
        font.weight: Font.DemiBold
    }
}
