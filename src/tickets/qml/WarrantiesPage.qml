import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.AppUi.Items
import Korvanta.Tickets

// The warranties pane of the desktop shell: four counters, the search and filter pills over
// the controller's warranty filters, and one card per ticket with a warranty, in warranty
// order. A card opens the ticket; pulling the list down reloads every list.
Item {
    id: root
    objectName: "warrantiesPage"
    // What the shell's pane slot gives every page it shows (as AppPage declares them).
    property QtObject host: null
    property real windowWidth: width

    WarrantiesState {
        id: warranties
        objectName: "warrantiesState"
        operations: TicketOps
    }
    DevicesCanvasState {
        id: reloader
        operations: TicketOps
    }

    Timer {
        id: toTop
        interval: 0
        // Back to the very top, the list's top margin included (positionViewAtBeginning drops it).
        onTriggered: list.contentY = list.originY - list.topMargin
    }

    readonly property real sidePadding: Metrics.pageHorizontalPadding(root.windowWidth)

    ListView {
        id: list
        objectName: "warrantiesList"
        anchors.fill: parent
        clip: true
        spacing: Theme.spacingL
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}
        model: warranties.devices
        // No current card: a current item takes the focus inside the list, and every letter
        // typed in the search rebuilds the cards, so the first card would pull the focus out
        // of the search in the header after one letter.
        currentIndex: -1
        // The tiles sit inside the pane's card: keep room for their shadow above them.
        topMargin: Math.max(12, Metrics.pageTopPadding(root.height))
        bottomMargin: 24
        // Pulled far enough past its top, the list reloads every list (short lists too).
        onDragEnded: if (contentY < originY - topMargin - 70) reloader.reload()

        // qmllint disable unqualified
        header: Item {
            width: list.width
            height: headerColumn.implicitHeight + 10
            // The counters flow once the width is known; a list still at its top keeps them in view.
            onHeightChanged: if (!list.moving) toTop.restart()
            ColumnLayout {
                id: headerColumn
                x: root.sidePadding
                width: list.width - 2 * root.sidePadding
                spacing: Theme.spacingXl

                Flow {
                    id: tiles
                    objectName: "warrantySummaryGrid"
                    readonly property int perRow: warranties.tilesPerRow(width)
                    readonly property int gap: warranties.tileGap(width)
                    Layout.fillWidth: true
                    spacing: gap
                    Repeater {
                        model: [
                            { label: Tr.t("إجمالي الضمانات", "Total warranties"), value: warranties.totalCount, icon: "shield", tone: Theme.accent },
                            { label: Tr.t("ضمان فعّال", "Active warranty"), value: warranties.activeCount, icon: "badge-check", tone: Theme.warrantyActive },
                            { label: Tr.t("ينتهي قريباً", "Expiring soon"), value: warranties.expiringSoonCount, icon: "clock", tone: Theme.accentDeep },
                            { label: Tr.t("ضمان منتهي", "Expired warranty"), value: warranties.expiredCount, icon: "shield", tone: Theme.alert }
                        ]
                        delegate: GlassStatCard {
                            required property var modelData
                            required property int index
                            objectName: "warrantyTile" + index
                            width: Math.floor((tiles.width - (tiles.perRow - 1) * tiles.gap) / tiles.perRow)
                            tappable: false
                            compact: root.windowWidth < 900
                            label: modelData.label
                            value: modelData.value
                            iconName: modelData.icon
                            tone: modelData.tone
                        }
                    }
                }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 14
                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingXl
                        TextField {
                            id: search
                            objectName: "warrantySearchField"
                            Layout.fillWidth: true
                            placeholderText: Tr.t("بحث بالزبون / الهاتف / الجهاز / رقم الوصل", "Search customer / phone / device / ticket")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                            placeholderTextColor: Theme.muted
                            selectByMouse: true
                            horizontalAlignment: Text.AlignLeft
                            leftPadding: !Tr.isRightToLeft ? 42 : 14
                            rightPadding: Tr.isRightToLeft ? 42 : 14
                            // Opens showing the query still in force, so a narrowed list shows why.
                            Component.onCompleted: search.text = TicketOps.filters.warrantySearchQuery
                            onTextEdited: warranties.setSearchText(text)
                            background: Rectangle {
                                implicitHeight: 44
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
                        Flickable {
                            Layout.fillWidth: true
                            implicitHeight: pills.implicitHeight
                            contentWidth: pills.implicitWidth
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Row {
                                id: pills
                                spacing: Theme.spacingM
                                Repeater {
                                    model: warranties.filterPills
                                    delegate: DesktopStatusChip {
                                        required property var modelData
                                        objectName: "warrantyPill" + modelData.value
                                        label: modelData.label
                                        tint: modelData.color
                                        selected: modelData.selected
                                        onClicked: warranties.selectFilter(modelData.value)
                                    }
                                }
                            }
                        }
                    }
                }

                EmptyState {
                    objectName: "warrantiesEmptyState"
                    Layout.fillWidth: true
                    visible: warranties.shownCount === 0
                    icon: warranties.totalCount === 0 ? "shield" : "search"
                    message: warranties.totalCount === 0
                             ? Tr.t("لا توجد أجهزة مسجل عليها ضمان", "No devices with warranty yet")
                             : Tr.t("لا توجد ضمانات مطابقة للبحث", "No matching warranties")
                }
            }
        }

        delegate: Item {
            id: row
            required property double rowId
            required property string title
            required property string subtitle
            required property string warrantyLabel
            required property color accent
            required property string endText
            required property string remainingText
            required property string statusLabel
            required property color statusColor
            required property string partName
            required property string warrantyNote
            width: list.width
            height: card.implicitHeight
            WarrantyDeviceCard {
                id: card
                objectName: "warrantyCard"
                x: root.sidePadding
                width: list.width - 2 * root.sidePadding
                title: row.title
                subtitle: row.subtitle
                warrantyLabel: row.warrantyLabel
                accent: row.accent
                endText: row.endText
                remainingText: row.remainingText
                statusLabel: row.statusLabel
                statusColor: row.statusColor
                partName: row.partName
                warrantyNote: row.warrantyNote
                onTapped: Navigator.push("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml", {rowId: row.rowId}, {})
            }
        }
    }
}
