import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One month of the six-month series: its label, a bar on a pale track, its compact amount.
RowLayout {
    id: root
    property var bar: ({})
    readonly property color tone: bar.color || Theme.slate

    spacing: Theme.spacingL
    Label {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        Layout.preferredWidth: 70
        text: root.bar.label || ""
        color: Theme.textSecondary
        font.pixelSize: Theme.textSmall
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Rectangle {
        id: track
        Layout.fillWidth: true
        implicitHeight: 10
        radius: 5
        color: Theme.alpha(Theme.accent, 0.12)
        Rectangle {
            objectName: "monthFill"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: track.width * (root.bar.fill || 0)
            radius: 5
            color: root.tone
            Behavior on width { NumberAnimation { duration: 480; easing.type: Easing.OutCubic } }
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.preferredWidth: 72
        horizontalAlignment: Text.AlignRight
        text: root.bar.valueText || ""
        color: Theme.ink(root.tone)
        font.pixelSize: Theme.textSmall
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
}
