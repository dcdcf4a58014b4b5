import QtQuick
import Korvanta.AppUi

// A stored store picture in a tinted square with rounded corners, covering the box; its icon
// when there is no picture or the stored one cannot be read.
Rectangle {
    id: root
    property color tone: Theme.accent
    property string iconName: "image"
    // An address of the store's image provider (empty: no picture).
    property string source
    property real size: 58

    implicitWidth: size
    implicitHeight: size
    radius: Theme.radiusTile
    color: Theme.alpha(root.tone, 0.10)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.18)
    clip: true

    Image {
        id: picture
        objectName: "storeImage"
        anchors.fill: parent
        anchors.margins: 1
        source: root.source
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: Math.ceil(root.width * 2)
        sourceSize.height: Math.ceil(root.height * 2)
        visible: status === Image.Ready
        smooth: true
        mipmap: true
    }
    AppIcon {
        objectName: "storeImageIcon"
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        name: root.iconName
        size: root.size * 0.38
        color: root.tone
    }
}
