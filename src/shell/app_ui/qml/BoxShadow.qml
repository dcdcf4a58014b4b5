import QtQuick
import Korvanta.AppUi.Items

// The soft shadow of the box it is placed in (as a child, under the box's content).
SoftShadow {
    id: root
    required property Item box

    x: -blur
    y: -blur
    z: -1
    width: box.width + 2 * blur
    height: box.height + 2 * blur + offsetY
}
