pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The ticket's photos as thumbnails; the preview dialog is the page's.
Flow {
    id: photoRow
    required property DeviceDetailsState details
    signal photoShowRequested(var source)
    objectName: "photoRow"
    Layout.fillWidth: true
    visible: photoRow.details.ticket.photos.length > 0
    spacing: Theme.spacingL
    Repeater {
        model: photoRow.details.ticket.photos
        delegate: AbstractButton {
            id: thumb
            required property var modelData
            width: 92
            height: 92
            Accessible.name: Tr.t("صور الجهاز", "Device Photos")
            onClicked: photoRow.photoShowRequested(thumb.modelData.source)
            background: Rectangle {
                radius: Theme.radiusXl
                color: Theme.raised
                border.width: thumb.visualFocus ? 2 : 1
                border.color: thumb.visualFocus ? Theme.titleText : Theme.surfaceBorder
            }
            contentItem: Item {
                Image {
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: thumb.modelData.readable
                    source: thumb.modelData.source
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 184
                    sourceSize.height: 184
                    asynchronous: false
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !thumb.modelData.readable
                    name: "image"
                    size: 28
                    color: Theme.muted
                }
            }
        }
    }
}
