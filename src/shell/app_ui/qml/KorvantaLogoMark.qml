import QtQuick
import Korvanta.AppUi.Items

// The product's logo mark as a one-colour silhouette: white on dark or coloured ground,
// brand green elsewhere; optionally inside its own rounded tile.
Item {
    id: root
    property real size: 48
    property bool overDark: false
    property bool framed: false

    readonly property color tint: overDark ? Theme.onColour : Theme.accent

    implicitWidth: size
    implicitHeight: size

    Item {
        id: tile
        anchors.fill: parent
        visible: root.framed

        BoxShadow {
            box: tile
            radius: 0.26 * root.size
            blur: 0.2 * root.size
            offsetY: 0.08 * root.size
            color: Theme.alpha(root.tint, root.overDark ? 0.22 : 0.20)
        }
        GradientBox {
            anchors.fill: parent
            radius: 0.26 * root.size
            startColor: Theme.alpha(root.tint, root.overDark ? 0.26 : 0.22)
            endColor: Theme.alpha(root.tint, root.overDark ? 0.08 : 0.06)
            borderColor: Theme.alpha(root.tint, root.overDark ? 0.5 : 0.35)
            borderWidth: 1
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
        }
    }

    TintedImage {
        objectName: "logoImage"
        anchors.centerIn: parent
        width: (root.framed ? 0.9 : 0.96) * root.size
        height: width
        source: "qrc:/images/korvanta_logo_mark.png"
        color: root.tint
    }
}
