import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One compatible device: a checkmark and the text, tinted with the accent.
Rectangle {
    id: root
    property string text
    property color accent: Theme.sky
    property real maxWidth: 280
    width: Math.min(maxWidth, chipRow.implicitWidth + 20)
    height: Math.max(32, chipLabel.implicitHeight + 12)
    radius: Theme.radiusL
    color: Qt.rgba(accent.r, accent.g, accent.b, Theme.isDark ? 0.14 : 0.08)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)
    Row {
        id: chipRow
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: Theme.spacingS
        AppIcon { name: "check"; size: 14; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
        Label {
            id: chipLabel
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, root.maxWidth - 40)
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: root.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.text
        }
    }
}
