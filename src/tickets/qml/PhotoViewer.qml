import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One ticket photo over the whole window on black: fitted at first, zoomed up to 4.5 times by
// the wheel or a pinch and panned by dragging. The close button or Esc closes it.
Popup {
    id: root
    objectName: "photoViewer"
    property url source
    readonly property real maxZoom: 4.5
    property real zoom: 1

    function show(url) {
        root.source = url;
        root.zoom = 1;
        open();
    }
    // Zooms about a point of the view, keeping that point of the photo under it.
    function zoomAt(factor, px, py) {
        const next = Math.max(1, Math.min(root.maxZoom, root.zoom * factor));
        if (next === root.zoom)
            return;
        flick.resizeContent(flick.width * next, flick.height * next, Qt.point(px + flick.contentX, py + flick.contentY));
        root.zoom = next;
        flick.returnToBounds();
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.viewerBackdrop }

    contentItem: Item {
        Flickable {
            id: flick
            objectName: "photoViewerFlick"
            anchors.fill: parent
            contentWidth: width * root.zoom
            contentHeight: height * root.zoom
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            interactive: root.zoom > 1

            PinchArea {
                width: flick.contentWidth
                height: flick.contentHeight
                pinch.minimumScale: 1
                pinch.maximumScale: root.maxZoom
                property real startZoom: 1
                onPinchStarted: startZoom = root.zoom
                onPinchUpdated: (pinch) => root.zoomAt(startZoom * pinch.scale / root.zoom, pinch.center.x - flick.contentX,
                                                       pinch.center.y - flick.contentY)
                Image {
                    id: photo
                    objectName: "photoViewerImage"
                    anchors.fill: parent
                    source: root.visible ? root.source : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    autoTransform: true
                    smooth: true
                    mipmap: true
                }
            }
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => root.zoomAt(event.angleDelta.y > 0 ? 1.2 : 1 / 1.2, point.position.x, point.position.y)
            }
        }
        Label {
            objectName: "photoViewerError"
            anchors.centerIn: parent
            visible: photo.status === Image.Error || (photo.status === Image.Null && root.visible)
            text: Tr.t("تعذر عرض الصورة", "Could not load image")
            color: Theme.onColour
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
        }
        RoundButton {
            objectName: "photoViewerClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 16
            anchors.rightMargin: 16
            width: 44
            height: 44
            focusPolicy: Qt.StrongFocus
            Accessible.name: Tr.t("إغلاق", "Close")
            onClicked: root.close()
            background: Rectangle {
                radius: width / 2
                color: Theme.alpha(Theme.onColour, 0.16)
            }
            contentItem: AppIcon { name: "x"; size: 20; color: Theme.onColour }
        }
    }
}
