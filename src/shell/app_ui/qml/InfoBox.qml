import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A figure with its label: the label (and an optional icon) in small type above the value.
// Highlighted, the box is tinted in its colour with a border of it, and everything is drawn in
// that colour.
Rectangle {
    id: root
    property string label
    property string value
    property bool highlighted: false
    property color tint: Theme.accent
    property string iconName

    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusXxl
    color: root.highlighted ? Theme.alpha(root.tint, Theme.isDark ? 0.20 : 0.10)
                            : (Theme.isDark ? Theme.alpha(Theme.textOnAccent, 0.04) : Theme.fieldFill)
    border.width: root.highlighted ? 1.15 : 0
    border.color: Theme.alpha(root.tint, Theme.isDark ? 0.75 : 0.36)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: Theme.spacingXs
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            AppIcon {
                visible: root.iconName.length > 0
                name: root.iconName
                size: 14
                color: root.highlighted ? root.tint : Theme.muted
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(12)
                font.weight: root.highlighted ? Font.Bold : Font.Medium
                color: root.highlighted ? Theme.alpha(root.tint, Theme.isDark ? 0.95 : 0.90) : Theme.muted
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.value
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.sp(17)
            font.weight: Font.Black
            color: root.highlighted ? root.tint : Theme.text
        }
    }
}
