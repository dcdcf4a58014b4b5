import QtQuick
import Korvanta.AppUi

// One section of the details sheet: its header, then its tiles or an empty state.
Column {
    id: root
    property string title
    property string emptyIcon: "inbox"
    property string emptyText
    property int count: 0
    default property alias tiles: list.data

    spacing: Theme.spacingL
    SectionHeader { width: parent.width; title: root.title }
    EmptyState {
        visible: root.count === 0
        width: parent.width
        icon: root.emptyIcon
        message: root.emptyText
    }
    Column {
        id: list
        width: parent.width
        spacing: Theme.spacingL
    }
}
