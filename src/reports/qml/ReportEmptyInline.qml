import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The note that stands in for an empty list: a document icon and the text, in a bordered box.
Rectangle {
    id: root
    objectName: "reportEmptyNote"
    property string text

    implicitHeight: row.implicitHeight + 24
    radius: Theme.radiusXl
    color: Theme.transparent
    border.width: 1
    border.color: Theme.surfaceBorder

    RowLayout {
        id: row
        x: 14
        width: root.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingL
        AppIcon {
            name: "file-text"
            size: 18
            color: Theme.muted
        }
        Label {
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: root.text
            color: Theme.muted
            font.pixelSize: Theme.textBody
            wrapMode: Text.Wrap
        }
    }
}
