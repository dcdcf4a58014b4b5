import QtQuick
import Korvanta.AppUi

// The failure of the last run, on pale orange.
Rectangle {
    id: root
    property string text

    implicitHeight: label.implicitHeight + 20
    radius: Theme.radiusL
    color: Theme.alpha(Theme.caution, Theme.isDark ? 0.16 : 0.12)
    border.width: 1
    border.color: Theme.alpha(Theme.caution, 0.35)
    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "warning"
        size: 18
        color: Theme.cautionDeep
    }
    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "errorText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Theme.cautionDeep
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textNote
        font.weight: Font.Bold
    }
}
