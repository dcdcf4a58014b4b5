import QtQuick
import QtQuick.Controls

// The card surface of every page: rounded 24, a thin border and a soft shadow; content is
// not clipped to the corners. Padding is 16 on every side unless given.
Pane {
    id: root
    padding: 16

    background: Item {
        id: box
        BoxShadow {
            box: box
            radius: 24
            blur: 32
            offsetY: 12
            color: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: Theme.card
            border.width: 0.6
            border.color: Theme.cardBorder
        }
    }
}
