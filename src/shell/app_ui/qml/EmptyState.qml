import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The placeholder of an empty list: an icon and a line of text, nothing to press.
Item {
    id: root
    property string icon: "inbox"
    property string message

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 24
        width: Math.min(implicitWidth, root.width)
        spacing: Theme.spacingM

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: root.icon
            size: 40
            color: Theme.alpha(Theme.muted, 0.3)
        }
        Label {
            textFormat: Text.PlainText
            objectName: "emptyMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.width
            text: root.message
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            color: Theme.alpha(Theme.muted, 0.6)
        }
    }
}
