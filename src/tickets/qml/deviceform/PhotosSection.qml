pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The device photos as thumbnails; the file dialog and the viewer are the page's.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    signal photoFilesRequested()
    signal photoShowRequested(url source)
    objectName: "photosSection"
    title: Tr.t("صور الجهاز", "Device Photos")
    iconName: "image"
    AppButton {
        objectName: "uploadPhotosButton"
        Layout.fillWidth: true
        outlined: true
        iconName: "upload"
        text: Tr.t("رفع صور من الملفات", "Upload from files")
        focusPolicy: Qt.StrongFocus
        onClicked: if (section.deviceForm.photos.canAddPhotos()) section.photoFilesRequested()
    }
    Label {
        Layout.fillWidth: true
        text: Tr.t("يمكنك إضافة حتى 10 صور لكل جهاز", "You can add up to 10 photos per device")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        color: Theme.muted
        horizontalAlignment: Text.AlignLeft
    }
    Flow {
        objectName: "photoThumbnails"
        Layout.fillWidth: true
        visible: section.deviceForm.photos.imageUrls.length > 0
        spacing: Theme.spacingL
        Repeater {
            model: section.deviceForm.photos.imageUrls
            delegate: Item {
                id: thumb
                required property url modelData
                required property int index
                objectName: "photoThumbnail"
                implicitWidth: 88
                implicitHeight: 88
                Rectangle {
                    id: frame
                    anchors.fill: parent
                    radius: Theme.radiusL
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    clip: true
                    Image {
                        id: thumbImage
                        anchors.fill: parent
                        anchors.margins: 1
                        source: thumb.modelData
                        // Decoded at the tile's size: ten large camera photos would
                        // otherwise sit in memory whole.
                        sourceSize.width: 88
                        sourceSize.height: 88
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        autoTransform: true
                        visible: status === Image.Ready
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: thumbImage.status !== Image.Ready
                        name: "image"
                        size: 28
                        color: Theme.muted
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: section.photoShowRequested(thumb.modelData)
                }
                AbstractButton {
                    objectName: "removePhotoButton"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 4
                    width: 22
                    height: 22
                    Accessible.name: Tr.t("حذف الصورة", "Remove photo")
                    onClicked: section.deviceForm.photos.removeImageAt(thumb.index)
                    background: Rectangle { radius: 11; color: Theme.alpha(Theme.viewerBackdrop, 0.66) }
                    contentItem: AppIcon { name: "x"; size: 12; color: Theme.onColour }
                }
            }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: section.deviceForm.photos.imageUrls.length === 0
        text: Tr.t("لا توجد صور مضافة للجهاز", "No photos added for this device")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        color: Theme.muted
        horizontalAlignment: Text.AlignLeft
    }
}
