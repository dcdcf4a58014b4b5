pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports.Technicians
import Korvanta.Settings.Directories

// "Manage technicians": the overview of every known technician, one performance card each
// with its details, edit and delete, and the add action of the bar.
AppPage {
    id: root
    objectName: "techniciansManagementPage"
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    TechniciansPerformanceState { id: performance; workshop: Workshop }

    function editAt(index) {
        const profile = TechnicianOps.profileAt(performance, index);
        if (profile.name !== undefined)
            dialogs.openEdit(profile.name, profile.phone);
    }
    function deleteAt(index) {
        const profile = TechnicianOps.profileAt(performance, index);
        if (profile.name !== undefined)
            dialogs.openDelete(profile.name);
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        root.close();
    }
    Component.onCompleted: addButton.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingXl
                PillIconButton {
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    onClicked: root.close()
                    Keys.onReturnPressed: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("إدارة الفنيين", "Manage technicians")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    id: addButton
                    objectName: "addTechnicianButton"
                    iconName: "plus"
                    active: true
                    tooltip: Tr.t("إضافة فني", "Add technician")
                    onClicked: dialogs.openAdd()
                    Keys.onReturnPressed: dialogs.openAdd()
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "techniciansScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: body.implicitHeight + 44
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: Math.max(20, (scroller.width - 1100) / 2)
                y: 20
                width: Math.min(1100, scroller.width - 40)
                spacing: Theme.spacingXxxl

                SoftCard {
                    objectName: "techniciansHeaderCard"
                    width: parent.width
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        AppIcon { name: "users"; size: 22; color: Theme.accent }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: Tr.t("إدارة أداء الفنيين ومتابعة الأجهزة والأرباح", "Track technician performance, devices, and profit")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                        }
                    }
                }

                TechnicianStatGrid {
                    objectName: "overviewGrid"
                    width: parent.width
                    columns: performance.overviewColumns(width)
                    tiles: performance.overviewTiles
                }

                SoftCard {
                    objectName: "techniciansEmpty"
                    width: parent.width
                    visible: cards.count === 0
                    contentItem: EmptyState {
                        icon: "users"
                        message: Tr.t("لا يوجد فنيون محفوظون بعد", "No saved technicians yet")
                    }
                }

                Flow {
                    id: cardsFlow
                    objectName: "technicianCards"
                    width: parent.width
                    spacing: Theme.spacingXxl
                    readonly property int columns: width >= 900 ? 2 : 1
                    Repeater {
                        id: cards
                        model: performance.cards
                        delegate: TechnicianPerformanceCard {
                            required property var modelData
                            required property int index
                            width: (cardsFlow.width - (cardsFlow.columns - 1) * cardsFlow.spacing) / cardsFlow.columns
                            card: modelData
                            onDetailsRequested: if (performance.openDetails(index)) sheet.open()
                            onEditRequested: root.editAt(index)
                            onDeleteRequested: root.deleteAt(index)
                        }
                    }
                }
            }
        }
    }

    TechnicianDialogs { id: dialogs; objectName: "technicianDialogs"; returnFocus: addButton }

    TechnicianDetailsSheet {
        id: sheet
        objectName: "technicianDetailsSheet"
        parent: Overlay.overlay
        performance: performance
        onDeviceRequested: (deviceId) => {
            const page = TechnicianOps.devicePageUrl();
            if (page.length > 0)
                Navigator.push(page, {rowId: deviceId}, {});
        }
    }
}
