import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A dialog's header bar: an icon tile, the title and a count line, Refresh and Close.
Rectangle {
    id: root
    property string icon
    property string title
    property string subtitle
    property color tone: ToolsStorePalette.selection
    property bool refreshing: false
    property bool showsRefresh: true
    signal refreshRequested()
    signal closeRequested()

    implicitHeight: 72
    color: Theme.transparent
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: Theme.spacingXl
        Rectangle {
            implicitWidth: 42
            implicitHeight: 42
            radius: Theme.radiusL
            color: Theme.alpha(root.tone, 0.12)
            AppIcon { anchors.centerIn: parent; name: root.icon; size: 20; color: root.tone }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.subtitle
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
        PillIconButton {
            objectName: "dialogRefresh"
            visible: root.showsRefresh
            enabled: !root.refreshing
            iconName: root.refreshing ? "" : "refresh"
            tint: root.tone
            tooltip: Tr.t("تحديث", "Refresh")
            onClicked: root.refreshRequested()
            Spinner { anchors.centerIn: parent; visible: root.refreshing; size: 16; color: root.tone }
        }
        PillIconButton {
            objectName: "dialogClose"
            iconName: "x"
            tint: Theme.textSecondary
            tooltip: Tr.t("إغلاق", "Close")
            onClicked: root.closeRequested()
        }
    }
}
