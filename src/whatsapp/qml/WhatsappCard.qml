import QtQuick
import Korvanta.AppUi

// The frame of the WhatsApp cards: a rounded surface with a thin border; its content is laid
// out in a column inside the padding.
Rectangle {
    id: root
    property real padding: 16
    default property alias content: column.data
    property alias spacing: column.spacing

    implicitHeight: column.implicitHeight + 2 * root.padding
    radius: Theme.radiusTile
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: Theme.spacingXl
    }
}
