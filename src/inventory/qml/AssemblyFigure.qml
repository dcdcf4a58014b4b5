import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One figure of the assembly form (a cost, a profit, the margin): its label over its value,
// the value in the colour given.
Rectangle {
    id: figure
    property string label
    property string value
    property color valueColor: Theme.text
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: figureColumn.implicitHeight + 20
    radius: Theme.fieldRadius + 2
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    ColumnLayout {
        id: figureColumn
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingXxs
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: figure.label
            elide: Text.ElideRight
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: figure.value
            elide: Text.ElideRight
            color: figure.valueColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
            font.weight: Font.Black
        }
    }
}
