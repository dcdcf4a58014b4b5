import QtQuick
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The card every settings section is made of: its controls in a column from the start edge.
SoftCard {
    id: root
    default property alias content: column.data
    padding: 18

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.spacingL
    }
}
