import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A price's change since the previous price: a rise in red with an up-right arrow, a fall in
// green with a down-right arrow, read left to right; nothing when there is no change to show.
Rectangle {
    id: root
    // {shown, rising, text}
    property var delta: ({})
    readonly property bool rising: !!root.delta.rising
    readonly property color tone: root.rising ? Theme.danger : Theme.success

    visible: !!root.delta.shown
    implicitWidth: visible ? row.implicitWidth + 12 : 0
    implicitHeight: 22
    radius: 11
    color: Theme.alpha(root.tone, Theme.isDark ? 0.22 : 0.12)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        LayoutMirroring.enabled: false
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.rising ? "arrow-up-right" : "arrow-down-right"
            size: 13
            color: Theme.ink(root.tone)
        }
        Label {
            textFormat: Text.PlainText
            objectName: "deltaText"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u200E" + (root.delta.text || "")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            font.weight: Font.Bold
            color: Theme.ink(root.tone)
        }
    }
}
