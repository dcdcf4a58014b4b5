import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A tinted box with an icon and a text; an optional second line (an e-mail address) reads
// left to right and can be selected.
Rectangle {
    id: root
    property string icon
    property string text
    property string detail
    property color tone: ToolsStorePalette.selection
    property color textColor: root.tone

    implicitHeight: noticeColumn.implicitHeight + 24
    radius: 12
    color: Theme.alpha(root.tone, 0.10)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.28)
    RowLayout {
        id: noticeColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 10
        AppIcon { Layout.alignment: Qt.AlignTop; name: root.icon; size: 18; color: root.tone }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: root.textColor
            }
            TextEdit {
                Layout.fillWidth: true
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
}
