pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One ticket of the technician: id and customer with its status, model and issue, and the
// money badges; a tap opens it.
AbstractButton {
    id: root
    required property var ticket
    hoverEnabled: true
    implicitHeight: column.implicitHeight + 24
    Accessible.name: ticket.title

    background: Rectangle {
        radius: Theme.radiusXxl
        color: root.hovered ? Theme.hover : Theme.raised
        border.width: 1
        border.color: root.visualFocus ? Theme.accent : Theme.surfaceBorder
    }
    contentItem: Item {
        Column {
            id: column
            x: 14
            y: 12
            width: root.width - 28
            spacing: Theme.spacingS
            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, status.height)
                Text {
                    id: title
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.right: status.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.ticket.title
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textBodyStrong
                    font.weight: Font.Bold
                }
                MiniMetaBadge {
                    id: status
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "circle"
                    text: root.ticket.statusText
                    tint: root.ticket.statusColor
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: root.ticket.subtitle
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textCaption
            }
            Flow {
                width: parent.width
                spacing: Theme.spacingS
                Repeater {
                    model: root.ticket.badges
                    delegate: MiniMetaBadge {
                        required property var modelData
                        text: modelData.text
                        tint: modelData.color
                    }
                }
            }
        }
    }
}
