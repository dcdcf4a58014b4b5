import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One ticket photo over the whole window on black, zoomable up to 4.5 times; a file that
// cannot be read says so.
Popup {
    id: root
    property string source

    function show(url) {
        root.source = url;
        root.open();
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onOpened: closeButton.forceActiveFocus()
    onClosed: photo.scale = 1
    background: Rectangle { color: Theme.paperInk }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: Math.max(width, photo.width * photo.scale)
        contentHeight: Math.max(height, photo.height * photo.scale)
        Image {
            id: photo
            objectName: "previewImage"
            width: flick.width
            height: flick.height
            fillMode: Image.PreserveAspectFit
            asynchronous: false
            source: root.source
            transformOrigin: Item.TopLeft
        }
        PinchHandler {
            target: photo
            minimumScale: 1
            maximumScale: 4.5
        }
        WheelHandler {
            onWheel: (event) => photo.scale = Math.max(1, Math.min(4.5, photo.scale * (event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)))
        }
    }
    Label {
        objectName: "previewError"
        anchors.centerIn: parent
        visible: root.source.length === 0 || photo.status === Image.Error
        text: Tr.t("تعذر عرض الصورة", "Could not load image")
        color: Theme.onColour
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
    }
    PillIconButton {
        id: closeButton
        objectName: "previewClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        iconName: "x"
        tint: Theme.onColour
        tooltip: Tr.t("إغلاق", "Close")
        Accessible.name: tooltip
        onClicked: root.close()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
}
