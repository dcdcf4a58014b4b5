pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// "Quick Management": the shell's home quick actions in 1, 2 or 3 columns.
SoftCard {
    id: root
    property var quickActions: []
    signal quickActionRequested(int index)
    padding: DesktopScale.size(14, 11, 18)
    readonly property real inner: availableWidth
    readonly property int columns: HomeLayout.quickActionColumns(inner)
    readonly property real gap: DesktopScale.size(9, 7, 11)

    contentItem: Column {
        spacing: DesktopScale.size(12, 9, 14)
        Row {
            width: parent.width
            spacing: DesktopScale.size(8, 6, 10)
            Rectangle {
                width: DesktopScale.size(4, 3, 5); height: DesktopScale.size(16, 12, 20); radius: 3
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - mostUsed.implicitWidth - 2 * parent.spacing - DesktopScale.size(4, 3, 5)
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إدارة سريعة", "Quick Management")
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.size(13, 11.4, 14.4))
                font.weight: Font.Black
                color: Theme.titleText
            }
            Text {
                id: mostUsed
                text: Tr.t("الأكثر استخداماً", "Most used")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.size(10.8, 9.6, 12))
                font.weight: Font.ExtraBold
                color: Theme.muted
            }
        }
        Flow {
            width: parent.width
            spacing: root.gap
            Repeater {
                model: root.quickActions
                delegate: AbstractButton {
                    id: action
                    required property var modelData
                    required property int index
                    objectName: "quickAction" + index
                    width: HomeLayout.cellWidth(root.inner, root.columns, root.gap)
                    height: Math.max(DesktopScale.size(58, 52, 66), actionRow.implicitHeight + 16)
                    hoverEnabled: true
                    onClicked: root.quickActionRequested(index)
                    readonly property string badge: (modelData.badge || "").trim()
                    // The shell gives the colour as a name; a colour property reads it.
                    readonly property color tone: modelData.color
                    background: Rectangle {
                        radius: DesktopScale.size(13, 11, 15)
                        color: action.hovered ? Theme.alpha(action.tone, Theme.isDark ? 0.12 : 0.06) : Theme.surface
                        border.width: 1
                        border.color: Theme.surfaceBorder
                        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                    }
                    contentItem: Row {
                        id: actionRow
                        spacing: DesktopScale.size(8, 6, 10)
                        leftPadding: 10
                        rightPadding: 10
                        Rectangle {
                            width: DesktopScale.size(34, 30, 38); height: width; radius: 10
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.alpha(action.tone, 0.14)
                            AppIcon { anchors.centerIn: parent; name: action.modelData.icon; size: DesktopScale.size(17, 14, 19); color: action.tone }
                        }
                        Column {
                            width: action.width - DesktopScale.size(34, 30, 38) - (badgePill.visible ? badgePill.width + actionRow.spacing : 0)
                                   - chevron.width - 3 * actionRow.spacing - 20
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.title
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.size(12.3, 10.8, 13.6))
                                font.weight: Font.Black
                                color: Theme.text
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.subtitle
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.size(10.4, 9.2, 11.6))
                                font.weight: Font.Bold
                                color: Theme.muted
                            }
                        }
                        Rectangle {
                            id: badgePill
                            objectName: "quickActionBadge"
                            visible: action.badge.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: badgeText.implicitWidth + 12; height: badgeText.implicitHeight + 6; radius: height / 2
                            color: Theme.alpha(action.tone, 0.12)
                            border.width: 1
                            border.color: Theme.alpha(action.tone, 0.3)
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: action.badge
                                lineHeight: 1.0
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.size(9.8, 8.6, 11))
                                font.weight: Font.Black
                                color: action.tone
                            }
                        }
                        AppIcon {
                            id: chevron
                            anchors.verticalCenter: parent.verticalCenter
                            name: LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                            size: DesktopScale.size(13, 11, 15)
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
