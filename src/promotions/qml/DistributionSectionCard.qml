import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One titled card of the distribution sheet, with an optional hint under the title; what is
// declared inside it stacks beneath them.
Rectangle {
    id: card
    default property alias content: cardBody.data
    property string title
    property string hint
    Layout.fillWidth: true
    implicitHeight: cardBody.implicitHeight + 32
    radius: Theme.radiusTile
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    ColumnLayout {
        id: cardBody
        anchors.fill: parent
        anchors.margins: 16
        spacing: Theme.spacingXl
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: card.title
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Bold
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: card.hint.length > 0
            horizontalAlignment: Text.AlignLeft
            text: card.hint
            wrapMode: Text.Wrap
            color: Theme.figureLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
        }
    }
}
