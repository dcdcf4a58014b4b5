import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// "Quick Management": the shell's home quick actions in 1, 2 or 3 columns.
SoftCard {
    id: root
    property var quickActions: []
    property real windowWidth: width
    signal quickActionRequested(int index)
    function s(base, lo, hi) { return Metrics.desktopScale(root.windowWidth, base, lo, hi) }
    padding: s(14, 11, 18)
    readonly property real inner: availableWidth
    readonly property int columns: HomeLayout.quickActionColumns(inner)
    readonly property real gap: s(9, 7, 11)

    contentItem: Column {
        spacing: root.s(12, 9, 14)
        Row {
            width: parent.width
            spacing: root.s(8, 6, 10)
            Rectangle {
                width: root.s(4, 3, 5); height: root.s(16, 12, 20); radius: 3
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - mostUsed.implicitWidth - 2 * parent.spacing - root.s(4, 3, 5)
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("إدارة سريعة", "Quick Management")
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.s(13, 11.4, 14.4))
                font.weight: Font.Black
                color: Theme.titleText
            }
            Text {
                id: mostUsed
                text: Tr.t("الأكثر استخداماً", "Most used")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.s(10.8, 9.6, 12))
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
                    height: Math.max(root.s(58, 52, 66), actionRow.implicitHeight + 16)
                    hoverEnabled: true
                    onClicked: root.quickActionRequested(index)
                    readonly property string badge: (modelData.badge || "").trim()
                    // The shell gives the colour as a name; a colour property reads it.
                    readonly property color tone: modelData.color
                    background: Rectangle {
                        radius: root.s(13, 11, 15)
                        color: action.hovered ? Theme.alpha(action.tone, Theme.isDark ? 0.12 : 0.06) : Theme.surface
                        border.width: 1
                        border.color: Theme.surfaceBorder
                        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                    }
                    contentItem: Row {
                        id: actionRow
                        spacing: root.s(8, 6, 10)
                        leftPadding: 10
                        rightPadding: 10
                        Rectangle {
                            width: root.s(34, 30, 38); height: width; radius: 10
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.alpha(action.tone, 0.14)
                            AppIcon { anchors.centerIn: parent; name: action.modelData.icon; size: root.s(17, 14, 19); color: action.tone }
                        }
                        Column {
                            width: action.width - root.s(34, 30, 38) - (badgePill.visible ? badgePill.width + actionRow.spacing : 0)
                                   - chevron.width - 3 * actionRow.spacing - 20
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.title
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(root.s(12.3, 10.8, 13.6))
                                font.weight: Font.Black
                                color: Theme.text
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: action.modelData.subtitle
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(root.s(10.4, 9.2, 11.6))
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
                                font.pixelSize: Theme.sp(root.s(9.8, 8.6, 11))
                                font.weight: Font.Black
                                color: action.tone
                            }
                        }
                        AppIcon {
                            id: chevron
                            anchors.verticalCenter: parent.verticalCenter
                            name: LayoutMirroring.enabled ? "chevron-left" : "chevron-right"
                            size: root.s(13, 11, 15)
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
