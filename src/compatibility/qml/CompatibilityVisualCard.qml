import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.AppUi.Items

// One category or subcategory: its drawing in a tile, a chevron in the reading direction, the
// title, the model count and the matches, on a surface tinted with the accent.
AbstractButton {
    id: root
    property color accent: Theme.sky
    property url asset
    property string title
    property string subtitle
    property string matchesLabel
    property bool featured: false
    property bool compact: false

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    scale: down ? 0.985 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    background: Item {
        id: box
        BoxShadow {
            visible: !Theme.isDark
            box: box
            radius: Theme.radiusTile
            blur: 18
            offsetY: 8
            color: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusTile
            color: Theme.isDark ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.10) : Theme.card
            border.width: root.visualFocus ? 2 : 1
            border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b,
                                  root.visualFocus ? 0.9 : (Theme.isDark ? 0.30 : 0.22))
            clip: true
            TintedImage {
                readonly property real side: root.compact ? 78 : 96
                width: side
                height: side
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: -10
                anchors.bottomMargin: -12
                source: root.asset
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.07 : 0.045)
            }
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: root.compact ? 14 : 18
                anchors.bottomMargin: root.compact ? 14 : 18
                width: 3
                radius: 1.5
                color: root.accent
            }
        }
    }

    contentItem: Item {
        implicitHeight: 120
        Item {
            anchors.fill: parent
            anchors.margins: root.compact ? 12 : 14
            CompatibilityIllustration {
                id: tile
                anchors.left: parent.left
                anchors.top: parent.top
                compact: root.compact
                asset: root.asset
                accent: root.accent
            }
            AppIcon {
                anchors.right: parent.right
                anchors.top: parent.top
                name: "chevron-right"
                mirror: Tr.isRightToLeft
                size: 18
                color: root.accent
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.typeSize(root.featured ? 18 : (root.compact ? 14.5 : 15.2))
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: root.subtitle
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.muted
                }
                Row {
                    spacing: 5
                    AppIcon { name: "link"; size: 13; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        textFormat: Text.PlainText
                        text: root.matchesLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        font.weight: Font.Bold
                        color: root.accent
                    }
                }
            }
        }
    }
}
