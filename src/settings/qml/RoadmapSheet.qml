pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Settings

// The roadmap as a sheet from the bottom, over the roadmap just read: the tagline, the
// installed version, what this version brought, how many features are done and the groups
// being worked on. What it shows is fixed when it opens. The cross and Esc close it.
AppDialog {
    id: root
    // The sheet's texts (RoadmapOps.sheet): tagline, versionText, latest, countText, groups.
    property var sheet: ({})

    parent: Overlay.overlay
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    focus: true
    width: Math.min(760, root.windowWidth)
    height: Math.min(column.implicitHeight + 24, root.windowHeight * 0.84)
    x: Math.round((root.windowWidth - width) / 2)
    y: root.windowHeight - height
    padding: 0
    Overlay.modal: Rectangle { color: Theme.scrim }
    onAboutToShow: closeButton.forceActiveFocus()

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 220; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: 28
    squareBottom: true

    contentItem: Flickable {
        id: scroller
        objectName: "roadmapScroller"
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 20
            width: scroller.width - 40
            spacing: Theme.spacingXl

            Item { width: 1; height: 6 }
            SheetHandle { anchors.horizontalCenter: parent.horizontalCenter }

            Item {
                width: column.width
                height: 44
                Rectangle {
                    id: badge
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; radius: Theme.radiusL
                    color: Theme.alpha(Theme.accent, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "map"; size: 20; color: Theme.accentDeep }
                }
                Label {
                    objectName: "roadmapTitle"
                    anchors.left: badge.right
                    anchors.leftMargin: 12
                    anchors.right: closeButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("خارطة الطريق", "Roadmap")
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                AbstractButton {
                    id: closeButton
                    objectName: "roadmapCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 38
                    implicitHeight: 38
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                    Keys.onReturnPressed: closeButton.clicked()
                    Keys.onEnterPressed: closeButton.clicked()
                    background: Rectangle {
                        radius: width / 2
                        color: closeButton.hovered ? Theme.hover : Theme.raised
                        border.width: closeButton.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "x"; size: 18; color: Theme.text }
                    }
                }
            }

            // The tagline, on pale green.
            Rectangle {
                objectName: "taglineCard"
                width: column.width
                height: tagline.implicitHeight + 28
                radius: Theme.radiusTile
                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.14 : 0.09)
                border.width: 1
                border.color: Theme.alpha(Theme.accent, 0.25)
                AppIcon { id: taglineIcon; anchors.left: parent.left; anchors.leftMargin: 14; y: 14; name: "sparkles"; size: 20; color: Theme.accentDeep }
                Label {
                    id: tagline
                    textFormat: Text.PlainText
                    objectName: "taglineText"
                    anchors.left: taglineIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 14
                    horizontalAlignment: Text.AlignLeft
                    text: root.sheet.tagline || ""
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.DemiBold
                    color: Theme.text
                }
            }

            // The installed version.
            Rectangle {
                objectName: "versionCard"
                width: column.width
                height: 64
                radius: Theme.radiusTile
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                AppIcon { id: versionIcon; anchors.left: parent.left; anchors.leftMargin: 14; anchors.verticalCenter: parent.verticalCenter; name: "info-circle"; size: 22; color: Theme.inspectionBlue }
                Column {
                    anchors.left: versionIcon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("رقم النسخة", "Version")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        color: Theme.textSecondary
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "versionText"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: "\u200E" + (root.sheet.versionText || "v-")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Bold
                        color: Theme.titleText
                    }
                }
            }

            // What this version brought.
            Rectangle {
                objectName: "latestCard"
                width: column.width
                height: latest.implicitHeight + 28
                radius: Theme.radiusTile
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                Column {
                    id: latest
                    x: 14; y: 14
                    width: parent.width - 28
                    spacing: Theme.spacingM
                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        AppIcon { name: "sparkles"; size: 18; color: Theme.accentDeep; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            width: parent.width - 26
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("المزايا الجديدة في هذه النسخة", "New in this version")
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleSmall
                            font.weight: Font.Bold
                            color: Theme.titleText
                        }
                    }
                    Repeater {
                        model: root.sheet.latest || []
                        Row {
                            id: line
                            required property string modelData
                            objectName: "latestLine"
                            width: latest.width
                            spacing: Theme.spacingM
                            AppIcon { y: 2; name: "check"; size: 16; color: Theme.success }
                            Label {
                                textFormat: Text.PlainText
                                width: line.width - 24
                                horizontalAlignment: Text.AlignLeft
                                text: line.modelData
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                color: Theme.text
                            }
                        }
                    }
                }
            }

            // How many features are done.
            Rectangle {
                objectName: "countCard"
                width: column.width
                height: countText.implicitHeight + 28
                radius: Theme.radiusTile
                color: Theme.alpha(Theme.success, Theme.isDark ? 0.14 : 0.08)
                border.width: 1
                border.color: Theme.alpha(Theme.success, 0.25)
                Label {
                    id: countText
                    textFormat: Text.PlainText
                    objectName: "countText"
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.right: countIcon.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: root.sheet.countText || ""
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Bold
                    color: Theme.ink(Theme.success)
                }
                AppIcon {
                    id: countIcon
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "circle-check"
                    size: 22
                    color: Theme.success
                }
            }

            // What is being worked on.
            Rectangle {
                objectName: "workCard"
                width: column.width
                height: work.implicitHeight + 28
                radius: Theme.radiusTile
                color: Theme.surface
                border.width: 1
                border.color: Theme.surfaceBorder
                Column {
                    id: work
                    x: 14; y: 14
                    width: parent.width - 28
                    spacing: Theme.spacingL
                    readonly property var groups: root.sheet.groups || []
                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        AppIcon { name: "clock"; size: 18; color: Theme.caution; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            width: parent.width - 26
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("نعمل عليها الآن", "In progress")
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleSmall
                            font.weight: Font.Bold
                            color: Theme.titleText
                        }
                    }
                    Label {
                        objectName: "noGroupsText"
                        visible: work.groups.length === 0
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("لا توجد عناصر قيد العمل حالياً.", "No in-progress items right now.")
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.muted
                    }
                    Repeater {
                        model: work.groups
                        RoadmapWorkItemCard {
                            required property var modelData
                            objectName: "workItemCard"
                            width: work.width
                            number: modelData.number
                            title: modelData.title
                            items: modelData.items
                        }
                    }
                }
            }
        }
    }
}
