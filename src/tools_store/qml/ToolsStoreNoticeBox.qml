import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A tinted box with an icon and a text; an optional second line (an e-mail address) reads
// left to right and can be selected.
//
// Placed with plain anchors and widths, no layouts: its height follows from the width its
// parent gives it and nothing else, so a dialog whose height follows its content (the order
// confirmation) lays it out once. Layouts nested here went round a polish loop there and left
// the box empty.
Rectangle {
    id: root
    property string icon
    property string text
    property string detail
    property color tone: ToolsStorePalette.selection
    property color textColor: root.tone

    // The width is the parent's to give; this is only what the box asks for alone.
    implicitWidth: 280
    implicitHeight: Math.max(noticeIcon.height, lines.height) + 24
    radius: Theme.radiusL
    color: Theme.alpha(root.tone, 0.10)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.28)

    AppIcon {
        id: noticeIcon
        anchors.left: parent.left
        anchors.leftMargin: 12
        y: 12
        name: root.icon
        size: 18
        color: root.tone
    }
    Column {
        id: lines
        anchors.left: noticeIcon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: Theme.spacingXxs
        Label {
            objectName: "noticeText"
            width: parent.width
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: root.textColor
        }
        TextEdit {
            objectName: "noticeDetail"
            width: parent.width
            visible: root.detail.length > 0
            readOnly: true
            selectByMouse: true
            text: root.detail
            textFormat: TextEdit.PlainText
            LayoutMirroring.enabled: false
            horizontalAlignment: Tr.isRightToLeft ? Text.AlignRight : Text.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
            color: Theme.text
            wrapMode: TextEdit.WrapAnywhere
        }
    }
}
