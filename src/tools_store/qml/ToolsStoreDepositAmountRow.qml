import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One line of the deposit summary: the label at the start, the amount at the end read left
// to right.
RowLayout {
    id: root
    property string label
    property string value
    property color tone: ToolsStorePalette.summaryText
    property bool emphasized: false

    spacing: Theme.spacingL
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.label
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: (root.emphasized ? 13 : 11.5) * Theme.textScale
        font.weight: root.emphasized ? Font.Black : Font.Medium
        color: root.tone
    }
    Label {
        textFormat: Text.PlainText
        text: root.value
        LayoutMirroring.enabled: false
        font.family: Theme.fontFamily
        font.pixelSize: (root.emphasized ? 14 : 12) * Theme.textScale
        font.weight: root.emphasized ? Font.Black : Font.Bold
        color: root.tone
    }
}
