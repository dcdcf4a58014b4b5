import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// A centred message: a tinted circle with the icon, the title, the message and an optional
// action. Framed, it stands in a tinted box with a thin blue border (in a list); otherwise it
// is centred on its own.
Item {
    id: root
    property string icon: "info"
    property string title
    property string message
    property string actionLabel
    property bool framed: false
    signal action()

    implicitWidth: parent ? parent.width : 460
    implicitHeight: root.framed ? frame.implicitHeight : Math.max(column.implicitHeight + 48, parent ? parent.height : 0)

    Rectangle {
        id: frame
        visible: root.framed
        width: parent.width
        implicitHeight: column.implicitHeight + 56
        radius: Theme.radiusS
        color: Theme.alpha(ToolsStorePalette.selection, Theme.isDark ? 0.08 : 0.04)
        border.width: 1
        border.color: Theme.alpha(ToolsStorePalette.selection, 0.22)
    }

    ColumnLayout {
        id: column
        width: Math.min(460, parent.width - (root.framed ? 36 : 48))
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.framed ? 28 : Math.max(24, (root.height - implicitHeight) / 2)
        spacing: Theme.spacingL

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 58
            height: 58
            radius: 29
            color: Theme.alpha(ToolsStorePalette.selection, 0.10)
            AppIcon { anchors.centerIn: parent; name: root.icon; size: 26; color: ToolsStorePalette.selection }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "centeredTitle"
            Layout.fillWidth: true
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.titleText
        }
        Label {
            textFormat: Text.PlainText
            objectName: "centeredMessage"
            Layout.fillWidth: true
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
        }
        AppButton {
            objectName: "centeredAction"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            visible: root.actionLabel.length > 0
            outlined: true
            tint: ToolsStorePalette.selection
            iconName: "refresh"
            text: root.actionLabel
            onClicked: root.action()
        }
    }
}
