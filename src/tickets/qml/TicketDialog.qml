import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The look of a ticket's dialogs: a rounded card over a dimmed window, its icon tile and
// title, then what the dialog holds, mirrored in a right-to-left language. Escape and a click
// outside close it like its Cancel button.
AppDialog {
    id: root
    property string iconName
    property color tint: Theme.accent
    property string heading
    property real preferredWidth: 460
    default property alias content: body.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(root.preferredWidth, (parent ? parent.width : 520) - 40)
    padding: 22
    Overlay.modal: Rectangle { color: Theme.scrim }
    cornerRadius: Theme.cardRadius
    header: null

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        RowLayout {
            spacing: Theme.spacingL
            Rectangle {
                Layout.preferredWidth: 38
                Layout.preferredHeight: 38
                radius: Theme.radiusL
                color: Theme.alpha(root.tint, 0.12)
                AppIcon { anchors.centerIn: parent; name: root.iconName; size: 19; color: root.tint }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.heading
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: Theme.spacingXl
        }
    }
}
