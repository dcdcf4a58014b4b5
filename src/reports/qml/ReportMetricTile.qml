import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A figure tile: the icon in a tinted box beside the label, the value in the tone's colour.
Rectangle {
    id: root
    property string icon
    property string label
    property string value
    property color tone: Theme.accent
    property bool compact: false

    implicitHeight: column.implicitHeight + (compact ? 20 : 28)
    radius: compact ? 16 : 18
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        x: root.compact ? 10 : 14
        y: root.compact ? 10 : 14
        width: root.width - 2 * x
        spacing: root.compact ? 6 : 10

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: root.compact ? 28 : 34
                implicitHeight: implicitWidth
                radius: Theme.radiusM
                color: Theme.alpha(root.tone, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: root.icon
                    size: root.compact ? 15 : 18
                    color: Theme.ink(root.tone)
                }
            }
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.label
                color: Theme.textSecondary
                font.pixelSize: root.compact ? Theme.textCaption : Theme.textSmall
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Label {
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            id: valueLabel
            objectName: "tileValue"
            Layout.fillWidth: true
            text: root.value
            color: Theme.ink(root.tone)
            font.pixelSize: root.compact ? Theme.textTitleLarge : Theme.textDisplaySmall
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            HoverHandler { id: hover }
            ToolTip.visible: hover.hovered
            ToolTip.text: root.value
        }
    }
}
