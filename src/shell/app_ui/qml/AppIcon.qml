import QtQuick
import Korvanta.AppUi.Items

// An icon of the app's set, by name, painted in one colour.
TintedImage {
    id: root
    property string name
    property real size: Theme.iconSize

    implicitWidth: size
    implicitHeight: size
    color: Theme.text
    source: name.length > 0 ? "qrc:/Korvanta/AppUi/icons/" + name + ".svg" : ""
}
