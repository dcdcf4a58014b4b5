import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// An icon on a rounded square of its tone, as the store's cards lead with.
Rectangle {
    id: tile
    property alias iconName: tileIcon.name
    property color tone: Theme.accent
    implicitWidth: 52
    implicitHeight: 52
    radius: Theme.radiusXl
    color: Theme.alpha(tile.tone, 0.12)
    AppIcon { id: tileIcon; anchors.centerIn: parent; size: 24; color: tile.tone }
}
