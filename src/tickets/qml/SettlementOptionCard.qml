import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One answer of the delivery settlement, tappable as a whole and tinted in its colour (more
// strongly in the dark theme).
AbstractButton {
    id: root
    property string iconName
    property color tint: Theme.accent
    property string title
    property string subtitle

    hoverEnabled: true
    padding: 12
    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    Accessible.name: root.title

    background: Rectangle {
        radius: Theme.radiusXxl
        color: Theme.alpha(root.tint, (Theme.isDark ? 0.16 : 0.07) + (root.hovered ? 0.05 : 0))
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? Theme.titleText : Theme.alpha(root.tint, 0.35)
    }
    contentItem: RowLayout {
        id: content
        spacing: Theme.spacingXl
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignTop
            radius: Theme.radiusL
            color: Theme.alpha(root.tint, 0.18)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 20; color: root.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.subtitle
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                wrapMode: Text.Wrap
            }
        }
    }
}
