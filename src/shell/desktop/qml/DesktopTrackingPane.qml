pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Modularity

// "Tracking Page": copy the public tracking link of the 8 newest tickets.
DesktopUtilityFrame {
    id: root
    objectName: "trackingPane"
    // The shell around the pane when it loaded the pane as its entry's page.
    property PaneHost host: null
    property HomeDashboardState dashboard: host ? host.dashboard : null
    // Carried out by the cloud side, which builds the link and confirms it.
    signal copyTrackingLinkRequested(double deviceId)
    onCopyTrackingLinkRequested: (deviceId) => { if (host) host.requestAction(ShellAction.CopyTrackingLink, deviceId) }

    iconName: "link"
    accent: Theme.tracking
    title: Tr.t("صفحة تتبع العميل", "Customer Tracking Page")
    subtitle: Tr.t("انسخ رابط تتبع جاهز لكل جهاز حتى يعرف العميل حالة الصيانة بدون اتصالات متكررة.",
                   "Copy a live tracking link for each device so customers can follow repair status.")

    DesktopPaneCard {
        width: parent.width
        EmptyState {
            visible: root.dashboard.trackingDevices.length === 0
            width: parent.width
            icon: "smartphone"
            message: Tr.t("لا توجد أجهزة بعد", "No devices yet")
        }
        Repeater {
            model: root.dashboard.trackingDevices
            delegate: Row {
                id: trackRow
                required property var modelData
                width: parent ? parent.width : 0
                spacing: Theme.spacingXl
                Rectangle {
                    width: 40; height: 40; radius: 20
                    color: Theme.alpha(trackRow.modelData.statusColor, 0.13)
                    AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 18; color: trackRow.modelData.statusColor }
                }
                Column {
                    width: trackRow.width - 40 - copyButton.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: DesktopPanelLayout.line([trackRow.modelData.customerName, trackRow.modelData.deviceModel], Tr.isRightToLeft)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textTitleSmall
                        font.weight: Font.ExtraBold
                        color: Theme.text
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: DesktopPanelLayout.line([trackRow.modelData.ticketId, trackRow.modelData.statusLabel], Tr.isRightToLeft)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSmall
                        color: Theme.muted
                    }
                }
                AppButton {
                    id: copyButton
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "link"
                    text: Tr.t("نسخ الرابط", "Copy link")
                    tint: Theme.tracking
                    onClicked: root.copyTrackingLinkRequested(trackRow.modelData.deviceId)
                }
            }
        }
    }
}
