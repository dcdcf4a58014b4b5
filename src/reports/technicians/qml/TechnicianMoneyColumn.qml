import QtQuick
import Korvanta.AppUi

// A small grey label over a bold figure in its colour.
Column {
    id: root
    property string label
    property string value
    property color tone: Theme.text
    spacing: Theme.spacingXxs
    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: root.label
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textCaption
        font.weight: Font.DemiBold
    }
    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: root.value
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        color: root.tone
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textTitle
        font.weight: Font.Black
    }
}
