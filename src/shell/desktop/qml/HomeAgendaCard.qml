pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// "Technician Schedule": the next five technician slots of open tickets.
SoftCard {
    id: root
    required property HomeDashboardState dashboard
    signal deviceRequested(double deviceId)

    contentItem: Column {
        spacing: Theme.spacingL
        SectionHeader { width: parent.width; title: Tr.t("جدولة الفنيين", "Technician Schedule") }
        EmptyState {
            visible: root.dashboard.agenda.length === 0
            width: parent.width
            icon: "calendar"
            message: Tr.t("لا توجد مهام فنيين مجدولة", "No technician tasks scheduled")
        }
        Repeater {
            model: root.dashboard.agenda
            delegate: AbstractButton {
                id: task
                required property var modelData
                readonly property color tone: modelData.isOverdue ? Theme.overdue : Theme.accent
                width: parent ? parent.width : 0
                height: 52
                onClicked: root.deviceRequested(modelData.deviceId)
                background: Rectangle { radius: Theme.radiusL; color: task.hovered ? Theme.hover : Theme.transparent }
                contentItem: Row {
                    spacing: Theme.spacingXl
                    Rectangle {
                        width: 40; height: 40; radius: Theme.radiusL
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.alpha(task.tone, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "user-cog"; size: 18; color: task.tone }
                    }
                    Column {
                        width: task.width - 40 - chip.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: DesktopPanelLayout.line([task.modelData.technicianName, task.modelData.deviceModel], Tr.isRightToLeft)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textBodyStrong
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: DesktopPanelLayout.line([task.modelData.customerName, task.modelData.scheduleText], Tr.isRightToLeft)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textCaption
                            color: Theme.muted
                        }
                    }
                    Rectangle {
                        id: chip
                        anchors.verticalCenter: parent.verticalCenter
                        width: chipText.implicitWidth + 16; height: 24; radius: Theme.radiusL
                        color: Theme.alpha(task.tone, 0.14)
                        Text {
                            id: chipText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: task.modelData.chipText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textTiny
                            font.weight: Font.Bold
                            color: task.tone
                        }
                    }
                }
            }
        }
    }
}
