import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One amount of a debt: the grey label above the value, on a box tinted with the colour (a
// faint grey and the default text colour when none is given).
Rectangle {
    id: root
    property string label
    property string value
    property color tint: "transparent"
    readonly property bool hasTint: root.tint.a > 0

    implicitHeight: column.implicitHeight + 16
    implicitWidth: column.implicitWidth + 20
    radius: Theme.radiusL
    color: root.hasTint ? Theme.alpha(root.tint, 0.1) : Theme.alpha(Theme.muted, 0.06)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: Theme.spacingXxs
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.label
            color: Theme.figureLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.value
            color: root.hasTint ? root.tint : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
