import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.AppUi.Items
import Korvanta.Tickets

// The devices section of the desktop shell: the filter panel (search, counter, date and
// status chips over the controller's ticket filters) and the grid of ticket cards. A card
// opens the ticket's details; swiping it towards the start edge asks before deleting it;
// pulling the grid down reloads every list.
Item {
    id: root
    objectName: "devicesCanvas"
    // The window width the sizes follow; the shell's slot fills it.
    property real windowWidth: width

    function scaled(base, lo, hi) { return Metrics.desktopScale(root.windowWidth, base, lo, hi); }

    DevicesCanvasState {
        id: canvas
        objectName: "devicesCanvasState"
        operations: TicketOps
    }

    DeleteDeviceDialog {
        id: deleteDialog
        objectName: "deleteDeviceDialog"
        // The swiped cell and its ticket, kept while the dialog asks.
        property var cell: null
        property double rowId: 0
        property bool answered: false
        function ask(swiped) {
            cell = swiped;
            rowId = swiped.rowId;
            answered = false;
            open();
        }
        // The answer comes before the close; the close settles the cell, a turn later so that
        // a reload the deletion started has replaced the grid first.
        function settleCell() {
            if (!answered && cell)
                cell.slideBack();
            cell = null;
        }
        onConfirmed: {
            answered = true;
            // A deleted ticket leaves the grid with the reload; a refused one slides back.
            if (!canvas.deleteDevice(rowId) && cell)
                cell.slideBack();
        }
        onClosed: settleTimer.restart()
    }
    Timer {
        id: settleTimer
        interval: 0
        onTriggered: deleteDialog.settleCell()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: root.scaled(18, 12, 24)
        spacing: root.scaled(14, 10, 18)

        Rectangle {
            id: panel
            objectName: "devicesFilterPanel"
            Layout.fillWidth: true
            implicitHeight: panelColumn.implicitHeight + 2 * panelColumn.anchors.margins
            radius: root.scaled(20, 16, 24)
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder

            ColumnLayout {
                id: panelColumn
                anchors.fill: parent
                anchors.margins: root.scaled(16, 12, 20)
                spacing: root.scaled(12, 10, 16)

                GridLayout {
                    objectName: "searchRow"
                    readonly property bool stacked: canvas.searchRowStacks(panel.width)
                    Layout.fillWidth: true
                    columns: stacked ? 1 : 2
                    columnSpacing: Theme.spacingXl
                    rowSpacing: Theme.spacingL

                    TextField {
                        id: search
                        objectName: "devicesSearchField"
                        Layout.fillWidth: true
                        // Opens showing the query still in force, so a narrowed list always
                        // shows why; from then on the field writes the query.
                        Component.onCompleted: search.text = TicketOps.filters.deviceSearchQuery
                        // A query changed elsewhere (a new ticket shown, a home tile) shows here.
                        Connections {
                            target: TicketOps.filters
                            function onDeviceSearchQueryChanged() {
                                if (search.text !== TicketOps.filters.deviceSearchQuery)
                                    search.text = TicketOps.filters.deviceSearchQuery;
                            }
                        }
                        placeholderText: Tr.t("بحث بالاسم / الهاتف / نوع الجهاز", "Search by name / phone / device")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.text
                        placeholderTextColor: Theme.muted
                        selectByMouse: true
                        horizontalAlignment: Text.AlignLeft
                        leftPadding: !Tr.isRightToLeft ? 42 : 14
                        rightPadding: Tr.isRightToLeft ? 42 : 14
                        onTextEdited: canvas.setSearchText(text)
                        background: Rectangle {
                            implicitHeight: root.scaled(46, 40, 50)
                            radius: Theme.fieldRadius
                            color: Theme.fieldFill
                            border.width: search.activeFocus ? 2 : 1
                            border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
                        }
                        AppIcon {
                            name: "search"
                            size: 18
                            color: search.activeFocus ? Theme.accent : Theme.muted
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                        }
                    }
                    Rectangle {
                        objectName: "devicesCounter"
                        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
                        implicitHeight: 36
                        implicitWidth: counterRow.implicitWidth + 24
                        radius: Theme.radiusTile
                        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.18 : 0.1)
                        Row {
                            id: counterRow
                            anchors.centerIn: parent
                            spacing: Theme.spacingS
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "smartphone"; size: 16; color: Theme.accent }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "devicesCounterText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: canvas.countText
                                color: Theme.accent
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                        }
                    }
                }

                GridLayout {
                    id: chipGrid
                    objectName: "chipRows"
                    readonly property bool stacked: canvas.chipRowsStack(panel.width)
                    Layout.fillWidth: true
                    columns: stacked ? 1 : 3
                    columnSpacing: Theme.spacingXxl
                    rowSpacing: Theme.spacingL

                    // The chip and cell delegates below read this view by its ids (Qt 6.4
                    // cannot bind them).
                    // qmllint disable unqualified
                    Flow {
                        objectName: "dateChips"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: Theme.spacingM
                        Repeater {
                            model: canvas.dateChips
                            delegate: DesktopFilterChip {
                                required property var modelData
                                objectName: "dateChip" + modelData.value
                                label: modelData.label
                                selected: modelData.selected
                                onClicked: canvas.selectDate(modelData.value)
                            }
                        }
                    }
                    Rectangle {
                        visible: !chipGrid.stacked
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        color: Theme.divider
                    }
                    Flow {
                        objectName: "statusChips"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        spacing: Theme.spacingM
                        Repeater {
                            model: canvas.statusChips
                            delegate: DesktopStatusChip {
                                required property var modelData
                                objectName: "statusChip" + modelData.value
                                label: modelData.label
                                tint: modelData.color
                                selected: modelData.selected
                                onClicked: canvas.selectStatus(modelData.value)
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyState {
                objectName: "devicesEmptyState"
                anchors.fill: parent
                visible: grid.count === 0
                icon: "search"
                message: Tr.t("لا توجد نتائج مطابقة", "No matching results")
            }

            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4
                visible: canvas.refreshing || grid.contentY < grid.originY - 24
                opacity: canvas.refreshing ? 1 : Math.max(0, Math.min(1, (grid.originY - grid.contentY) / 70))
            }

            GridView {
                id: grid
                objectName: "devicesGrid"
                readonly property int columns: canvas.gridColumns(width)
                anchors.fill: parent
                visible: count > 0
                clip: true
                model: canvas.devices
                cellWidth: Math.floor(width / columns)
                cellHeight: Math.floor(cellWidth / canvas.cellAspect(width))
                boundsBehavior: Flickable.DragAndOvershootBounds
                flickableDirection: Flickable.VerticalFlick
                keyNavigationEnabled: false
                activeFocusOnTab: false
                ScrollBar.vertical: ScrollBar {}
                // Pulled far enough past its top, the grid reloads every list.
                onDragEnded: if (contentY < originY - 70) canvas.reload()

                delegate: Item {
                    id: cell
                    required property double rowId
                    required property string identity
                    required property string customerName
                    required property string customerPhone
                    required property string statusLabel
                    required property color statusColor
                    required property string deviceLine
                    required property string photoText
                    required property var badges
                    required property string agreedText
                    required property string depositText
                    required property string remainingText
                    required property string createdText
                    objectName: identity
                    width: grid.cellWidth
                    height: grid.cellHeight
                    // The start edge is on the left in English and on the right otherwise.
                    readonly property real towardsStart: Tr.isRightToLeft ? 1 : -1
                    property real offset: 0

                    function slideBack() { back.restart(); }

                    NumberAnimation { id: back; target: cell; property: "offset"; to: 0; duration: 200; easing.type: Easing.OutCubic }

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 7
                        radius: 24
                        visible: cell.offset !== 0
                        color: Theme.alpha(Theme.danger, Theme.isDark ? 0.28 : 0.14)
                        AppIcon {
                            name: "trash-2"
                            size: 24
                            color: Theme.danger
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: 24
                        }
                    }

                    DeviceCard {
                        objectName: "deviceCard"
                        x: 7 + cell.offset
                        y: 7
                        width: cell.width - 14
                        height: cell.height - 14
                        customerName: cell.customerName
                        customerPhone: cell.customerPhone
                        statusLabel: cell.statusLabel
                        statusColor: cell.statusColor
                        deviceLine: cell.deviceLine
                        photoText: cell.photoText
                        badges: cell.badges
                        agreedText: cell.agreedText
                        depositText: cell.depositText
                        remainingText: cell.remainingText
                        createdText: cell.createdText
                        onTapped: Navigator.push("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml", {rowId: cell.rowId}, {})
                        onCopyLinkRequested: canvas.copyTrackingLink(cell.rowId)

                        DragHandler {
                            id: swipe
                            target: null
                            xAxis.enabled: true
                            yAxis.enabled: false
                            onTranslationChanged: {
                                const moved = translation.x * cell.towardsStart;
                                cell.offset = Math.max(0, moved) * cell.towardsStart;
                            }
                            onActiveChanged: {
                                if (active)
                                    return;
                                if (Math.abs(cell.offset) > cell.width * 0.35) {
                                    cell.offset = cell.towardsStart * cell.width;
                                    deleteDialog.ask(cell);
                                } else {
                                    cell.slideBack();
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
