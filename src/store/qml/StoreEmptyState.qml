import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// What a tab shows while its list is empty: a box tinted with the store colour holding the
// icon, a bold title and a grey message, centred.
Rectangle {
    id: root
    property color tone: Theme.accent
    property string iconName: "inbox"
    property string title
    property string message

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 40
    radius: Theme.radiusTile
    color: Theme.alpha(root.tone, 0.07)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.16)

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: Theme.spacingM
        AppIcon { Layout.alignment: Qt.AlignHCenter; name: root.iconName; size: 34; color: root.tone }
        Label {
            textFormat: Text.PlainText
            objectName: "emptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleSmall
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
        }
    }
}
