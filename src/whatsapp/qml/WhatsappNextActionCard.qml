import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The next step for the link's state; once linked, its arrow opens the section to visit next.
Rectangle {
    id: root
    objectName: "nextActionCard"
    required property WhatsappCenterState center

    implicitHeight: Math.max(row.implicitHeight, 48) + 28
    radius: Theme.radiusTile
    color: Theme.alpha(root.center.nextAction.color, Theme.isDark ? 0.16 : 0.08)
    border.width: 1
    border.color: Theme.alpha(root.center.nextAction.color, 0.35)

    Row {
        id: row
        x: 14
        y: 14
        width: root.width - 28
        spacing: Theme.spacingXl
        Rectangle {
            width: 44
            height: 44
            radius: Theme.radiusXl
            color: Theme.alpha(root.center.nextAction.color, 0.18)
            AppIcon { anchors.centerIn: parent; name: root.center.nextAction.icon; size: 22; color: root.center.nextAction.color }
        }
        Column {
            width: row.width - 56 - (arrow.visible ? arrow.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                textFormat: Text.PlainText
                objectName: "nextActionTitle"
                width: parent.width
                text: root.center.nextAction.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleSmall
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: root.center.nextAction.text
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
        RoundButton {
            id: arrow
            objectName: "nextActionButton"
            visible: root.center.nextAction.hasButton
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            ToolTip.visible: hovered || activeFocus
            ToolTip.text: root.center.nextAction.tooltip
            Accessible.name: root.center.nextAction.tooltip
            onClicked: root.center.openNextAction()
            Keys.onReturnPressed: root.center.openNextAction()
            background: Rectangle {
                radius: Theme.radiusDialog
                color: Theme.alpha(root.center.nextAction.color, arrow.hovered ? 0.26 : 0.16)
                border.width: arrow.activeFocus ? 2 : 0
                border.color: root.center.nextAction.color
            }
            contentItem: AppIcon {
                name: "chevron-right"
                size: 20
                color: root.center.nextAction.color
                mirror: LayoutMirroring.enabled
            }
        }
    }
}
