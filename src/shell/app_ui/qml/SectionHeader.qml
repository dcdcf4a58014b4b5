import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A section's title after a short coloured bar; `trailing` sits at the end of the row.
RowLayout {
    id: root
    property string title
    property color color: Theme.accent
    property Component trailing: null

    spacing: Theme.spacingL

    Rectangle {
        objectName: "sectionBar"
        Layout.preferredWidth: 4
        Layout.preferredHeight: 22
        radius: 2
        color: root.color
    }
    // The title takes the rest of the row: a row layout spreads leftover width between
    // items that do not fill, which would push the title away from its bar.
    Label {
        textFormat: Text.PlainText
        objectName: "sectionTitle"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: root.title
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textHeading
        font.weight: Font.ExtraBold
        color: Theme.text
        elide: Text.ElideRight
    }
    Loader {
        objectName: "sectionTrailing"
        active: root.trailing !== null
        visible: active
        sourceComponent: root.trailing
    }
}
