import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One figure of a money box: a small grey label above a bold amount.
ColumnLayout {
    id: root
    property string label
    property string amount

    Layout.fillWidth: true
    spacing: Theme.spacingXxs
    Label {
        textFormat: Text.PlainText
        Layout.alignment: Qt.AlignHCenter
        text: root.label
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
    }
    Label {
        textFormat: Text.PlainText
        Layout.alignment: Qt.AlignHCenter
        text: root.amount
        color: Theme.figureText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMedium
        font.weight: Font.Bold
    }
}
