import QtQuick
import Korvanta.AppUi

// The frame of one tile in the details sheet.
Rectangle {
    id: root
    default property alias content: column.data
    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusXxl
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    Column {
        id: column
        x: 14
        y: 12
        width: root.width - 28
        spacing: Theme.spacingM
    }
}
