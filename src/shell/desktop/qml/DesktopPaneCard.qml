import QtQuick
import Korvanta.AppUi

// The plain full-width card that holds a pane's list.
Rectangle {
    id: root
    default property alias content: body.data
    implicitHeight: body.implicitHeight + 32
    radius: Theme.radiusTile
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    Column {
        id: body
        x: 16
        y: 16
        width: root.width - 32
        spacing: Theme.spacingL
    }
}
