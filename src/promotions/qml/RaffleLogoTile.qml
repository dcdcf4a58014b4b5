import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The workshop's logo on a rounded tile, or its initial on the rose-to-violet gradient when
// there is no logo file or it cannot be read.
Rectangle {
    id: root
    property real size: 58
    property bool compact: false
    property string source
    property string initial
    readonly property bool hasLogo: root.source.length > 0 && logo.status !== Image.Error

    width: size
    height: size
    radius: 0.28 * size
    color: Theme.isDark ? Theme.card : Theme.paper
    border.width: root.compact ? 1.2 : 2
    border.color: Theme.alpha(Theme.raffleRose, Theme.isDark ? 0.38 : 0.24)

    Item {
        anchors.fill: parent
        anchors.margins: root.hasLogo ? 0.08 * root.size : 0
        Image {
            id: logo
            anchors.fill: parent
            visible: root.hasLogo
            source: root.source
            fillMode: Image.PreserveAspectFit
            asynchronous: false
            smooth: true
        }
        Rectangle {
            anchors.fill: parent
            visible: !root.hasLogo
            radius: 0.22 * root.size
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.raffleRose }
                GradientStop { position: 1; color: Theme.raffleViolet }
            }
            Label {
                anchors.centerIn: parent
                text: root.initial
                color: Theme.onColour
                font.family: Theme.fontFamily
                font.pixelSize: (root.compact ? 0.42 : 0.36) * root.size
                font.weight: Font.Black
            }
        }
    }
}
