import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A line of a list: the tinted icon, the title over the subtitle, and at the end the value
// with its caption.
Rectangle {
    id: root
    property var item: ({})

    implicitHeight: Math.max(row.implicitHeight, 40) + 22
    radius: Theme.radiusXxl
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    RowLayout {
        id: row
        x: 12
        width: root.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingL

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: Theme.radiusL
            color: Theme.alpha(root.item.iconColor || Theme.accent, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: root.item.icon || ""
                size: 18
                color: root.item.iconColor || Theme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.item.title || ""
                color: Theme.text
                font.pixelSize: Theme.textBodyStrong
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.item.subtitle || ""
                color: Theme.muted
                font.pixelSize: Theme.textSmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            Layout.maximumWidth: 122
            spacing: 0
            Label {
                id: valueLabel
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 122
                horizontalAlignment: Text.AlignRight
                text: root.item.value || ""
                color: root.item.valueColor ? Theme.ink(root.item.valueColor) : Theme.text
                font.pixelSize: Theme.textTitle
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                HoverHandler { id: hover }
                ToolTip.visible: hover.hovered
                ToolTip.text: root.item.value || ""
            }
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 122
                visible: text.length > 0
                text: root.item.caption || ""
                color: Theme.muted
                font.pixelSize: Theme.textCaption
                elide: Text.ElideRight
            }
        }
    }
}
