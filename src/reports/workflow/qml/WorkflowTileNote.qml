import QtQuick
import Korvanta.AppUi

// A tile's grey explanation.
Text {
    textFormat: Text.PlainText
    visible: text.length > 0
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    color: Theme.textSecondary
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textNote
}
