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
    padding: DesktopScale.homeQuickActions.padding
    readonly property real inner: availableWidth
    readonly property int columns: HomeLayout.quickActionColumns(inner)
    readonly property real gap: DesktopScale.homeQuickActions.gap

    contentItem: Column {
        spacing: DesktopScale.homeQuickActions.sectionGap
        Row {
            width: parent.width
            spacing: DesktopScale.homeQuickActions.rowGap
            Rectangle {
                width: DesktopScale.homeQuickActions.accentBarWidth; height: DesktopScale.homeQuickActions.accentBarHeight; radius: 3
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - mostUsed.implicitWidth - 2 * parent.spacing - DesktopScale.homeQuickActions.accentBarWidth
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إدارة سريعة", "Quick Management")
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.homeQuickActions.titleFont)
                font.weight: Font.Black
                color: Theme.titleText
            }
            Text {
                id: mostUsed
                text: Tr.t("الأكثر استخداماً", "Most used")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(DesktopScale.homeQuickActions.hintFont)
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
                    height: Math.max(DesktopScale.homeQuickActions.actionMinHeight, actionRow.implicitHeight + 16)
                    hoverEnabled: true
                    onClicked: root.quickActionRequested(index)
                    readonly property string badge: (modelData.badge || "").trim()
                    // The shell gives the colour as a name; a colour property reads it.
                    readonly property color tone: modelData.color
                    background: Rectangle {
                        radius: DesktopScale.homeQuickActions.actionRadius
                        color: action.hovered ? Theme.alpha(action.tone, Theme.isDark ? 0.12 : 0.06) : Theme.surface
                        border.width: 1
                        border.color: Theme.surfaceBorder
                        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                    }
                    contentItem: Row {
                        id: actionRow
                        spacing: DesktopScale.homeQuickActions.rowGap
                        leftPadding: 10
                        rightPadding: 10
                        Rectangle {
                            width: DesktopScale.homeQuickActions.iconTile; height: width; radius: Theme.radiusM
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.alpha(action.tone, 0.14)
                            AppIcon { anchors.centerIn: parent; name: action.modelData.icon; size: DesktopScale.homeQuickActions.icon; color: action.tone }
                        }
                        Column {
                            width: action.width - DesktopScale.homeQuickActions.iconTile - (badgePill.visible ? badgePill.width + actionRow.spacing : 0)
                                   - chevron.width - 3 * actionRow.spacing - 20
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.title
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.homeQuickActions.actionTitleFont)
                                font.weight: Font.Black
                                color: Theme.text
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.subtitle
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.homeQuickActions.actionSubtitleFont)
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
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: action.badge
                                lineHeight: 1.0
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.homeQuickActions.badgeFont)
                                font.weight: Font.Black
                                color: action.tone
                            }
                        }
                        AppIcon {
                            id: chevron
                            anchors.verticalCenter: parent.verticalCenter
                            name: LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                            size: DesktopScale.homeQuickActions.actionRadius
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
