pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls

// A drop-down whose choices are drawn as plain text. Its choices are often stored or received
// texts (categories, products, the options of a vendor's service), and the toolkit's own row
// would read one that looks like markup as markup, fetching any picture it names.
ComboBox {
    id: root

    delegate: ItemDelegate {
        id: row
        required property int index
        width: ListView.view ? ListView.view.width : root.width
        highlighted: root.highlightedIndex === row.index
        hoverEnabled: root.hoverEnabled
        palette.text: root.palette.text
        palette.highlightedText: root.palette.highlightedText
        contentItem: Label {
            textFormat: Text.PlainText
            text: root.textAt(row.index)
            font.family: root.font.family
            font.pixelSize: root.font.pixelSize
            font.weight: root.currentIndex === row.index ? Font.DemiBold : Font.Normal
            color: row.highlighted ? row.palette.highlightedText : row.palette.text
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }
}
