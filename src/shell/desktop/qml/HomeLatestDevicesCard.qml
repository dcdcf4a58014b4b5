pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// "Latest Devices": the six newest tickets with what is still owed on each.
SoftCard {
    id: root
    required property HomeDashboardState dashboard
    signal deviceRequested(double deviceId)

    contentItem: Column {
        spacing: Theme.spacingS
        SectionHeader { width: parent.width; title: Tr.t("آخر الأجهزة", "Latest Devices") }
        EmptyState {
            visible: root.dashboard.latestDevices.length === 0
            width: parent.width
            icon: "smartphone"
            message: Tr.t("لا توجد أجهزة بعد", "No devices yet")
        }
        Repeater {
            id: rows
            model: root.dashboard.latestDevices
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                AbstractButton {
                    objectName: "latestDeviceRow"
                    width: parent.width
                    height: 58
                    onClicked: root.deviceRequested(entry.modelData.deviceId)
                    contentItem: Row {
                        spacing: Theme.spacingXl
                        Rectangle {
                            width: 44; height: 44; radius: Theme.radiusXl
                            anchors.verticalCenter: parent.verticalCenter
                            gradient: Gradient {
                                GradientStop { position: 0; color: Theme.alpha(entry.modelData.statusColor, 0.18) }
                                GradientStop { position: 1; color: Theme.alpha(entry.modelData.statusColor, 0.06) }
                            }
                            AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 20; color: entry.modelData.statusColor }
                        }
                        Column {
                            width: entry.width - 44 - owed.width - 14 - 36
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: DesktopPanelLayout.line([entry.modelData.customerName, entry.modelData.deviceModel], Tr.isRightToLeft)
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textBodyStrong
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Row {
                                width: parent.width
                                spacing: Theme.spacingS
                                Rectangle { width: 6; height: 6; radius: 3; color: entry.modelData.statusColor; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    textFormat: Text.PlainText
                                    width: parent.width - 12
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    text: entry.modelData.statusLabel
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textCaption
                                    color: entry.modelData.statusColor
                                }
                            }
                        }
                        Text {
                            id: owed
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.remainingText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textBody
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                            size: 16
                            color: Theme.muted
                        }
                    }
                }
                Rectangle {
                    objectName: "latestDeviceDivider"
                    visible: entry.index < rows.count - 1
                    width: parent.width
                    height: 1
                    color: Theme.rowDivider
                }
            }
        }
    }
}
