import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A small figure on a coloured surface: the label in muted white, the value under it.
Rectangle {
    id: root
    property string label
    property string value
    property color valueColor: Theme.textOnAccent

    implicitHeight: column.implicitHeight + 20
    radius: Theme.radiusXl
    color: Theme.alpha(Theme.textOnAccent, 0.14)
    border.width: 1
    border.color: Theme.alpha(Theme.textOnAccent, 0.14)

    ColumnLayout {
        id: column
        x: 12
        y: 10
        width: root.width - 24
        spacing: Theme.spacingXxs
        Label {
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: root.label
            color: Theme.alpha(Theme.textOnAccent, 0.8)
            font.pixelSize: Theme.textCaption
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            id: valueLabel
            Layout.fillWidth: true
            text: root.value
            color: Theme.ink(root.valueColor)
            font.pixelSize: Theme.textTitleLarge
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
            HoverHandler { id: hover }
            ToolTip.visible: hover.hovered && valueLabel.truncated
            ToolTip.text: root.value
        }
    }
}
