import QtQuick
import Korvanta.AppUi
import Korvanta.ToolsStore

// The first load of the store: a spinner alone.
Item {
    Spinner { anchors.centerIn: parent; size: 32; color: ToolsStorePalette.selection }
}
