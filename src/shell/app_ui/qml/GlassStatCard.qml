import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A rounded statistic tile: icon, figure and label, in a regular and a compact size.
AbstractButton {
    id: root
    property string iconName
    property string label
    property string value
    property color tone: Theme.accent
    property bool compact: false
    property bool tappable: true
    property string tooltip

    enabled: tappable
    // Grids give the tile its width; on its own it takes a width that fits a short label.
    implicitWidth: compact ? 132 : 160
    padding: compact ? 10 : 14
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: tooltip.length > 0 ? tooltip : label
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip

    background: Item {
        id: surface
        BoxShadow {
            box: surface
            radius: root.compact ? 18 : 22
            blur: 20
            offsetY: 8
            color: Theme.alpha(root.tone, 0.08)
        }
        Rectangle {
            anchors.fill: parent
            radius: root.compact ? 18 : 22
            color: Theme.card
            border.width: 0.6
            border.color: Theme.cardBorder
        }
        // Touch feedback in the tile's colour, inside its corners.
        Rectangle {
            anchors.fill: parent
            radius: root.compact ? 18 : 22
            color: Theme.alpha(root.tone, root.pressed ? 0.1 : 0.06)
            visible: root.tappable && (root.pressed || root.hovered)
        }
    }
    contentItem: Column {
        spacing: 0
        Rectangle {
            anchors.left: parent.left
            width: root.compact ? 30 : 36
            height: width
            radius: root.compact ? 10 : 12
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.alpha(root.tone, 0.2) }
                GradientStop { position: 1; color: Theme.alpha(root.tone, 0.08) }
            }
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: root.compact ? 15.5 : 18; color: root.tone }
        }
        Item { width: 1; height: root.compact ? 8 : 12 }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.value
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.textHeadingLarge : Theme.textDisplaySmall
            font.weight: Font.ExtraBold
            color: Theme.text
        }
        Item { width: 1; height: 2 }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.label
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.14
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.textMicro : Theme.textCaption
            color: Theme.muted
        }
    }
}
