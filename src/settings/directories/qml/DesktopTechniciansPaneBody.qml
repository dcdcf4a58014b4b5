pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports.Technicians
import Korvanta.Settings.Directories
import Korvanta.Modularity

// The body of the shell's "Manage technicians" pane: the four summary tiles, then one row per
// known technician with its details, edit and delete. A ticket tapped in the details sheet is
// handed to the shell around the pane.
Column {
    id: root
    objectName: "desktopTechniciansPaneBody"
    // The shell around the pane (requestAction), when there is one.
    property var host: null
    // The row whose button opened a dialog, and which button: the focus goes back there (or to
    // the nearest row left) once the dialog closes, the rows being built anew by then.
    property int focusIndex: 0
    property string focusButton: "rowEditButton"

    spacing: Theme.spacingXxl

    TechniciansPerformanceState { id: performance; workshop: Workshop }
    DesktopTechniciansPaneState { id: pane; performance: performance }

    function openDetails(index) {
        if (performance.openDetails(index))
            sheet.open();
    }
    function editAt(index) {
        const profile = TechnicianOps.profileAt(performance, index);
        if (profile.name === undefined)
            return;
        root.focusIndex = index;
        root.focusButton = "rowEditButton";
        dialogs.openEdit(profile.name, profile.phone);
    }
    function deleteAt(index) {
        const profile = TechnicianOps.profileAt(performance, index);
        if (profile.name === undefined)
            return;
        root.focusIndex = index;
        root.focusButton = "rowDeleteButton";
        dialogs.openDelete(profile.name);
    }
    function restoreFocus() {
        const count = rowsRepeater.count;
        // With no row left the keeper keeps the focus.
        if (count === 0)
            return;
        root.focusRequested(Math.min(root.focusIndex, count - 1), root.focusButton);
    }
    signal focusRequested(int index, string button)

    // A figure over all technicians: its icon in a tinted square, its value above its label.
    component SummaryTile: Rectangle {
        id: tile
        required property var modelData
        readonly property color tone: modelData.color
        implicitHeight: 64
        radius: Theme.radiusXxl
        color: Theme.alpha(tile.tone, Theme.isDark ? 0.12 : 0.06)
        border.width: 1
        border.color: Theme.alpha(tile.tone, 0.22)
        Rectangle {
            id: badge
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: Theme.radiusL
            color: Theme.alpha(tile.tone, 0.16)
            AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 20; color: tile.tone }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                textFormat: Text.PlainText
                objectName: "summaryTileValue"
                width: parent.width
                text: tile.modelData.value
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleLarge
                font.weight: Font.ExtraBold
            }
            Text {
                textFormat: Text.PlainText
                objectName: "summaryTileLabel"
                width: parent.width
                text: tile.modelData.label
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textCaption
                font.weight: Font.DemiBold
            }
        }
    }

    // One technician: icon, name over phone, the received and profit chips, then Details,
    // Edit and Delete.
    component TechnicianRow: Rectangle {
        id: row
        required property var modelData
        required property int index
        signal detailsRequested()
        signal editRequested()
        signal deleteRequested()

        function focusButton(name) {
            (name === "rowDeleteButton" ? deleteButton : name === "rowDetailsButton" ? detailsButton : editButton).forceActiveFocus();
        }

        implicitHeight: 64
        radius: Theme.radiusXl
        color: Theme.isDark ? Theme.alpha(Theme.onColour, 0.04) : Theme.alpha(Theme.sky, 0.04)
        border.width: 1
        border.color: Theme.cardBorder

        Rectangle {
            id: avatar
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: Theme.radiusL
            color: Theme.alpha(Theme.sky, 0.14)
            AppIcon { anchors.centerIn: parent; name: "user-cog"; size: 20; color: Theme.sky }
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: chips.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            Text {
                textFormat: Text.PlainText
                objectName: "rowTechnicianName"
                width: parent.width
                text: row.modelData.name
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitle
                font.weight: Font.ExtraBold
            }
            Text {
                textFormat: Text.PlainText
                objectName: "rowTechnicianPhone"
                width: parent.width
                text: row.modelData.phoneText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textCaption
                font.weight: Font.DemiBold
            }
        }
        Row {
            id: chips
            anchors.right: actions.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingS
            MiniMetaBadge {
                objectName: "rowReceivedChip"
                iconName: "smartphone"
                text: row.modelData.receivedText
                tint: Theme.accent
            }
            MiniMetaBadge {
                objectName: "rowProfitChip"
                iconName: "trending-up"
                text: row.modelData.profitText
                tint: row.modelData.profitColor
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingS
            PillIconButton {
                id: detailsButton
                objectName: "rowDetailsButton"
                iconName: "bar-chart"
                tooltip: Tr.t("تفاصيل", "Details")
                Accessible.name: tooltip
                onClicked: row.detailsRequested()
                Keys.onReturnPressed: row.detailsRequested()
                Keys.onEnterPressed: row.detailsRequested()
            }
            PillIconButton {
                id: editButton
                objectName: "rowEditButton"
                iconName: "edit-pen"
                tooltip: Tr.t("تعديل", "Edit")
                Accessible.name: tooltip
                onClicked: row.editRequested()
                Keys.onReturnPressed: row.editRequested()
                Keys.onEnterPressed: row.editRequested()
            }
            PillIconButton {
                id: deleteButton
                objectName: "rowDeleteButton"
                iconName: "trash-can"
                tint: Theme.alert
                tooltip: Tr.t("حذف", "Delete")
                Accessible.name: tooltip
                onClicked: row.deleteRequested()
                Keys.onReturnPressed: row.deleteRequested()
                Keys.onEnterPressed: row.deleteRequested()
            }
        }
    }

    SoftCard {
        objectName: "technicianSummaryCard"
        width: parent.width
        contentItem: Row {
            id: tiles
            spacing: Theme.spacingXl
            Repeater {
                objectName: "technicianSummaryTiles"
                model: pane.tiles
                delegate: SummaryTile {
                    width: (tiles.width - 3 * tiles.spacing) / 4
                }
            }
        }
    }

    SoftCard {
        objectName: "technicianRowsCard"
        width: parent.width
        contentItem: Column {
            id: rows
            spacing: Theme.spacingL
            EmptyState {
                objectName: "techniciansPaneEmpty"
                visible: pane.isEmpty
                width: parent.width
                icon: "users"
                message: pane.emptyText
            }
            Repeater {
                id: rowsRepeater
                objectName: "technicianRows"
                model: pane.rows
                delegate: TechnicianRow {
                    id: technicianRow
                    objectName: "technicianRow"
                    width: rows.width
                    onDetailsRequested: root.openDetails(index)
                    onEditRequested: root.editAt(index)
                    onDeleteRequested: root.deleteAt(index)
                    Connections {
                        target: root
                        function onFocusRequested(index: int, button: string) {
                            if (index === technicianRow.index)
                                technicianRow.focusButton(button);
                        }
                    }
                }
            }
        }
    }

    // The rows are built anew after a change, so the focus goes back through this keeper.
    Item {
        id: focusKeeper
        objectName: "rowsFocusKeeper"
        width: 0; height: 0
        onActiveFocusChanged: if (activeFocus) restoreTimer.restart()
    }
    // After the dialog's own focus handling has run.
    Timer { id: restoreTimer; interval: 0; onTriggered: root.restoreFocus() }

    TechnicianDialogs { id: dialogs; objectName: "paneRowDialogs"; paneLabels: true; returnFocus: focusKeeper }

    TechnicianDetailsSheet {
        id: sheet
        objectName: "technicianDetailsSheet"
        parent: Overlay.overlay
        performance: performance
        onDeviceRequested: (deviceId) => { if (root.host) root.host.requestAction(ShellAction.OpenDevice, deviceId) }
    }
}
