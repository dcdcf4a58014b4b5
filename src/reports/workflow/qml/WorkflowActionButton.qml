import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// "Analyze now" and "View details": tonal (tinted fill) or outlined; while `busy` a progress
// ring takes the icon's place.
AbstractButton {
    id: root
    property string iconName
    property bool tonal: true
    property bool busy: false
    property color tint: Theme.accent

    hoverEnabled: true
    implicitHeight: 44
    implicitWidth: content.implicitWidth + 32
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textBodyStrong
    font.weight: Font.Bold
    Accessible.name: text

    background: Rectangle {
        radius: Theme.fieldRadius
        color: root.tonal ? Theme.alpha(root.tint, root.hovered && root.enabled ? 0.22 : 0.14)
                          : (root.hovered && root.enabled ? Theme.alpha(root.tint, 0.08) : Theme.transparent)
        border.width: root.tonal ? 0 : 1.2
        border.color: Theme.alpha(root.tint, 0.55)
        opacity: root.enabled || root.busy ? 1 : 0.45
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: Theme.transparent
            border.width: 2
            border.color: Theme.alpha(root.tint, 0.6)
            visible: root.visualFocus
        }
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: Theme.spacingM
            Item {
                width: 18; height: 18
                anchors.verticalCenter: parent.verticalCenter
                AppIcon {
                    anchors.centerIn: parent
                    visible: !root.busy
                    name: root.iconName
                    size: 18
                    color: root.tint
                }
                Spinner {
                    objectName: "busyRing"
                    anchors.centerIn: parent
                    visible: root.busy
                    size: 18
                    strokeWidth: 2.2
                    color: root.tint
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: root.tint
                elide: Text.ElideRight
            }
        }
    }
}
