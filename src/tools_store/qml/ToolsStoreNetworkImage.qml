import QtQuick
import Korvanta.AppUi

// A picture from the backend's address: fades in when it arrives after the first frame, and
// shows the fallback icon (or nothing) without an address or when it does not load.
Item {
    id: root
    property string source
    property int fillMode: Image.PreserveAspectFit
    property string fallbackIcon
    property color iconColor: Theme.muted
    property real iconSize: 24
    property bool smooth: true
    readonly property bool failed: root.source.length === 0 || image.status === Image.Error

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        smooth: root.smooth
        mipmap: root.smooth
        visible: !root.failed
        opacity: 0
        // Already there on the first frame: shown at once; later: a short fade.
        property bool shownAtOnce: status === Image.Ready
        Component.onCompleted: if (status === Image.Ready) opacity = 1
        onStatusChanged: if (status === Image.Ready) opacity = 1
        Behavior on opacity {
            enabled: !image.shownAtOnce
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }
    }
    AppIcon {
        anchors.centerIn: parent
        visible: root.failed && root.fallbackIcon.length > 0
        name: root.fallbackIcon
        size: root.iconSize
        color: root.iconColor
    }
}
