pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Reports.Technicians

// One technician's full figures and latest tickets; a tapped ticket closes the sheet and is
// handed to the host.
AppDialog {
    id: root
    required property TechniciansPerformanceState performance
    signal deviceRequested(double deviceId)

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    dim: true
    width: Math.min(900, windowWidth)
    height: Math.round(windowHeight * 0.88)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    onClosed: root.performance.closeDetails()

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 180; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: Item {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true

        SheetHandle { id: handle; anchors.horizontalCenter: parent.horizontalCenter; y: 10 }

        Item {
            id: header
            x: 20
            y: handle.y + handle.height + 14
            width: parent.width - 40
            height: Math.max(tile.height, titles.implicitHeight)
            Rectangle {
                id: tile
                width: 44; height: 44; radius: Theme.radiusXl
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.alpha(Theme.sky, 0.14)
                AppIcon { anchors.centerIn: parent; name: "bar-chart"; size: 22; color: Theme.sky }
            }
            Column {
                id: titles
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    objectName: "sheetTechnicianName"
                    width: parent.width
                    text: root.performance.sheetName
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textHeading
                    font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: Tr.t("تقرير أداء الفني", "Technician performance report")
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                }
            }
            PillIconButton {
                id: closeButton
                objectName: "technicianSheetClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "x"
                tooltip: Tr.t("إغلاق", "Close")
                Accessible.name: tooltip
                onClicked: root.close()
            }
        }

        Flickable {
            id: scroller
            anchors.top: header.bottom
            anchors.topMargin: 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 20
                width: scroller.width - 40
                spacing: Theme.spacingXxxl

                TechnicianStatGrid {
                    objectName: "detailsGrid"
                    width: parent.width
                    columns: root.performance.detailsColumns(width)
                    tiles: root.performance.sheetTiles
                }
                SectionHeader { width: parent.width; title: Tr.t("أحدث الأجهزة", "Recent devices") }
                EmptyState {
                    visible: devicesRepeater.count === 0
                    width: parent.width
                    icon: "smartphone"
                    message: Tr.t("لا توجد أجهزة لهذا الفني", "No devices for this technician")
                }
                Repeater {
                    id: devicesRepeater
                    model: root.performance.sheetDevices
                    delegate: TechnicianDeviceMiniCard {
                        required property var modelData
                        objectName: "technicianTicketCard"
                        width: body.width
                        ticket: modelData
                        onClicked: {
                            // Told before the close: closing drops the sheet's rows, this
                            // card among them.
                            root.deviceRequested(modelData.deviceId);
                            root.close();
                        }
                    }
                }
            }
        }
    }
}
