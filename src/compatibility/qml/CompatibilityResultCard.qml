import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// One record of a search. In the result list its header opens and closes it in place; in the
// desktop list pane it stays closed and marks the record the detail panel shows.
Item {
    id: root
    property string title
    property string labelLine
    property int matchCount: 0
    property var visibleMatches: []
    property string extraInfo
    property color accent: Theme.sky
    property bool expanded: false
    property bool desktopList: false
    property string device
    signal toggled()

    readonly property bool selected: desktopList && expanded
    readonly property bool open: !desktopList && expanded
    implicitHeight: frame.height
    Behavior on implicitHeight { enabled: !root.desktopList; NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
    clip: true

    BoxShadow {
        visible: !root.desktopList && !Theme.isDark
        box: frame
        radius: Theme.radiusTile
        blur: 16
        offsetY: 6
        color: Theme.cardShadow
    }
    Rectangle {
        id: frame
        width: parent.width
        height: column.implicitHeight
        radius: root.desktopList ? 14 : 18
        color: root.selected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.13 : 0.055) : Theme.card
        border.width: header.visualFocus ? 2 : 1
        border.color: root.selected || header.visualFocus
                      ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.55 : 0.42)
                      : (Theme.isDark ? Theme.cardBorder : Theme.surfaceBorder)
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 4
            radius: 2
            color: root.accent
        }

        Column {
            id: column
            width: parent.width

            AbstractButton {
                id: header
                objectName: "cardHeader"
                width: parent.width
                height: Math.max(tile.height, texts.implicitHeight, counts.implicitHeight) + (root.desktopList ? 20 : 28)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: root.device
                onClicked: {
                    CompatibilityOps.selectionClick();
                    root.toggled();
                }
                Keys.onReturnPressed: header.clicked()
                Keys.onEnterPressed: header.clicked()
                background: Rectangle { radius: frame.radius; color: header.hovered ? Theme.hover : Theme.transparent }
                contentItem: Item {
                    Rectangle {
                        id: tile
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.desktopList ? 36 : 42
                        height: width
                        radius: root.desktopList ? 11 : 13
                        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.18 : 0.10)
                        AppIcon { anchors.centerIn: parent; name: "smartphone"; size: parent.width * 0.5; color: root.accent }
                    }
                    Column {
                        id: texts
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.right: counts.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            textFormat: Text.PlainText
                            visible: root.labelLine.length > 0
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: root.labelLine
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelSmall
                            font.weight: Font.Bold
                            color: root.accent
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "cardTitle"
                            width: parent.width
                            maximumLineCount: 2
                            wrapMode: Text.WordWrap
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: root.title
                            font.family: Theme.fontFamily
                            font.pixelSize: root.desktopList ? Theme.titleSmall : Theme.titleMedium
                            font.weight: Font.Black
                            color: Theme.titleText
                        }
                    }
                    Column {
                        id: counts
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: String(root.matchCount)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMedium
                            font.weight: Font.Black
                            color: root.accent
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Tr.t("توافق", "matches")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelSmall
                            color: Theme.muted
                        }
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: root.desktopList ? "chevron-right" : "chevron-down"
                            mirror: root.desktopList && Tr.isRightToLeft
                            size: 16
                            color: root.accent
                            rotation: root.open ? 180 : 0
                            Behavior on rotation { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                        }
                    }
                }
            }

            Column {
                objectName: "expansion"
                visible: root.open
                x: 14
                width: parent.width - 28
                spacing: Theme.spacingL
                bottomPadding: 14
                Rectangle { visible: root.visibleMatches.length > 0; width: parent.width; height: 1; color: Theme.divider }
                Row {
                    visible: root.visibleMatches.length > 0
                    spacing: Theme.spacingS
                    AppIcon { name: "link"; size: 14; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: Tr.t("يتوافق مع", "Compatible with")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        font.weight: Font.Bold
                        color: Theme.textSecondary
                    }
                }
                Flow {
                    visible: root.visibleMatches.length > 0
                    width: parent.width
                    spacing: 7
                    // The chips read the card's accent and width; Qt 6.4's linter does not see the
                    // card's id from inside the delegate.
                    // qmllint disable unqualified
                    Repeater {
                        model: root.open ? root.visibleMatches : []
                        CompatibilityMatchChip {
                            required property string modelData
                            text: modelData
                            accent: root.accent
                            maxWidth: Math.min(280, root.width - 28)
                        }
                    }
                    // qmllint enable unqualified
                }
                CompatibilityInfoBox {
                    visible: root.extraInfo.length > 0
                    width: parent.width
                    text: root.extraInfo
                    accent: root.accent
                }
            }
        }
    }
}
