pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings
import Korvanta.Modularity

// The shell's "Roadmap" pane: what is new in this version and what is being worked on, from
// the roadmap RoadmapOps holds (its built-in one until a read succeeds). Its header refreshes
// it and opens the roadmap sheet, both through the shell's actions.
DesktopUtilityFrame {
    id: root
    objectName: "roadmapPane"
    signal refreshRoadmapRequested()
    signal roadmapSheetRequested()
    // The shell around the pane (requestAction), when there is one.
    property var host: null
    onRefreshRoadmapRequested: if (host) host.requestAction(ShellAction.RefreshRoadmap)
    onRoadmapSheetRequested: if (host) host.requestAction(ShellAction.OpenRoadmapSheet)

    RoadmapPaneState {
        id: roadmap
        content: RoadmapOps.roadmapContent
        arabicLanguage: Workshop.settings.regional.isArabicLanguage
    }

    iconName: "map"
    accent: Theme.accent
    title: Tr.t("خارطة الطريق", "Roadmap")
    subtitle: roadmap.tagline
    onRefreshRequested: root.refreshRoadmapRequested()
    actions: [
        DesktopUtilityHeaderAction {
            objectName: "roadmapSheetAction"
            label: Tr.t("خارطة الطريق", "Roadmap")
            iconName: "map"
            color: Theme.sky
            onClicked: root.roadmapSheetRequested()
        },
        DesktopUtilityHeaderAction {
            objectName: "roadmapRefreshAction"
            label: Tr.t("تحديث", "Refresh")
            iconName: "refresh"
            color: Theme.accent
            onClicked: root.refreshRoadmapRequested()
        }
    ]

    // "New in this version".
    Rectangle {
        width: parent.width
        implicitHeight: latestColumn.implicitHeight + 24
        radius: Theme.radiusXxl
        color: Theme.surface
        border.width: 1
        border.color: Theme.surfaceBorder
        Column {
            id: latestColumn
            x: 12; y: 12
            width: parent.width - 24
            spacing: 0
            Row {
                width: parent.width
                spacing: Theme.spacingM
                AppIcon { name: "sparkles"; size: 18; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 26
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("المزايا الجديدة في هذه النسخة", "New in this version")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitle
                    font.weight: Font.Black
                    color: Theme.text
                }
            }
            Item { width: 1; height: 9 }
            EmptyState {
                visible: roadmap.latest.length === 0
                width: parent.width
                icon: "map"
                message: Tr.t("لا توجد تفاصيل حالياً", "No details available yet")
            }
            Repeater {
                model: roadmap.latest
                delegate: Item {
                    id: latestLine
                    required property var modelData
                    width: latestColumn.width
                    implicitHeight: latestText.implicitHeight + 6
                    AppIcon {
                        id: tick
                        anchors.left: parent.left
                        y: 4
                        name: "badge-check"
                        size: 14
                        color: Theme.accent
                    }
                    Text {
                        id: latestText
                        textFormat: Text.PlainText
                        anchors.left: tick.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        text: latestLine.modelData
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textBody
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                }
            }
        }
    }

    // "In progress": one numbered card per group.
    Rectangle {
        width: parent.width
        implicitHeight: activeColumn.implicitHeight + 24
        radius: Theme.radiusXxl
        color: Theme.surface
        border.width: 1
        border.color: Theme.surfaceBorder
        Column {
            id: activeColumn
            x: 12; y: 12
            width: parent.width - 24
            spacing: Theme.spacingL
            Row {
                width: parent.width
                spacing: Theme.spacingM
                AppIcon { name: "clock"; size: 18; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 26
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("نعمل عليها الآن", "In progress")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitle
                    font.weight: Font.Black
                    color: Theme.text
                }
            }
            Text {
                visible: roadmap.groups.length === 0
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                text: Tr.t("لا توجد عناصر قيد العمل حالياً.", "No in-progress items right now.")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textBody
                color: Theme.muted
            }
            Repeater {
                model: roadmap.groups
                delegate: Rectangle {
                    id: groupCard
                    required property var modelData
                    required property int index
                    width: activeColumn.width
                    implicitHeight: groupColumn.implicitHeight + 20
                    radius: Theme.radiusXxl
                    color: Theme.card
                    border.width: 1
                    border.color: Theme.cardBorder
                    Column {
                        id: groupColumn
                        x: 12; y: 10
                        width: parent.width - 24
                        spacing: Theme.spacingS
                        Row {
                            id: groupHeading
                            width: parent.width
                            spacing: Theme.spacingM
                            Rectangle {
                                id: numberBadge
                                width: Math.max(24, number.implicitWidth + 14); height: 24; radius: Theme.radiusL
                                anchors.verticalCenter: parent.verticalCenter
                                color: Theme.alpha(Theme.accent, 0.15)
                                Text {
                                    id: number
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: groupCard.index + 1
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textTiny
                                    font.weight: Font.Black
                                    color: Theme.accent
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: groupHeading.width - numberBadge.width - groupIcon.width - 2 * groupHeading.spacing
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                anchors.verticalCenter: parent.verticalCenter
                                text: groupCard.modelData.title
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textTitle
                                font.weight: Font.Black
                                color: Theme.text
                            }
                            AppIcon {
                                id: groupIcon
                                anchors.verticalCenter: parent.verticalCenter
                                name: "layers"
                                size: 16
                                color: Theme.muted
                            }
                        }
                        Repeater {
                            model: groupCard.modelData.items
                            delegate: Item {
                                id: itemLine
                                required property var modelData
                                width: groupColumn.width
                                implicitHeight: itemText.implicitHeight + 4
                                Rectangle {
                                    id: dot
                                    anchors.left: parent.left
                                    y: (Theme.textBody * 1.4 - height) / 2
                                    width: 8; height: 8; radius: Theme.radiusXs
                                    color: Theme.alpha(Theme.accent, 0.7)
                                }
                                Text {
                                    id: itemText
                                    textFormat: Text.PlainText
                                    anchors.left: dot.right
                                    anchors.leftMargin: 8
                                    anchors.right: parent.right
                                    text: itemLine.modelData
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.WordWrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textBody
                                    font.weight: Font.DemiBold
                                    color: Theme.muted
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
