import QtQuick
import Korvanta.AppUi

// A small caption over a run of entries of the sidebar or the command deck.
Item {
    id: root
    property string text
    // {indent, font} of the sidebar or deck sizes
    property var sizes: ({ indent: 10, font: 10.8 })

    implicitWidth: label.implicitWidth + root.sizes.indent
    implicitHeight: label.implicitHeight

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: root.sizes.indent
        anchors.right: parent.right
        text: root.text
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.sp(root.sizes.font)
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.7
        color: Theme.muted
    }
}
