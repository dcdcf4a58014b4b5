import QtQuick
import Korvanta.AppUi
import Korvanta.AppUi.Items

// A tinted tile with the category's drawing in its accent.
Rectangle {
    id: root
    property url asset
    property color accent: Theme.sky
    property bool compact: false
    width: compact ? 42 : 48
    height: width
    radius: compact ? 13 : 15
    color: Qt.rgba(accent.r, accent.g, accent.b, Theme.isDark ? 0.18 : 0.10)
    TintedImage {
        anchors.centerIn: parent
        width: root.compact ? 21 : 24
        height: width
        source: root.asset
        color: root.accent
    }
}
