pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Tickets

// One repair ticket in full: who and what, the money with its payments and profit, the dates,
// warranty, lock and photos; then the status pills and the ticket's actions. Everything is read
// from the page state, which follows the controller's lists, so a change made anywhere shows.
// The parts of the page that are things of their own are in devicedetails/.
AppPage {
    id: root
    objectName: "deviceDetailsPage"
    property double rowId: 0
    readonly property DeviceDetailsState details: page

    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    DeviceDetailsState {
        id: page
        objectName: "pageState"
        operations: TicketOps
        rowId: root.rowId
        onEditRequested: (id) => Navigator.openStableFormPage(Qt.resolvedUrl("DeviceFormPage.qml"), {deviceId: id})
        onCloseRequested: {
            if (Navigator.stack && Navigator.stack.depth > 1)
                root.close();
        }
    }
    Component.onDestruction: page.shown = false
    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        root.close();
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DetailsTopBar {
            details: page
            onBackRequested: root.close()
        }

        Flickable {
            id: flick
            objectName: "detailsFlick"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: body.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: Math.min(1240, flick.width - 40)
                x: (flick.width - width) / 2
                y: 24
                spacing: Theme.spacingXxxl

                SoftCard {
                    objectName: "ticketCard"
                    Layout.fillWidth: true
                    padding: 20
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXxl

                        TicketHeading { details: page }

                        Flow {
                            objectName: "badgeRow"
                            Layout.fillWidth: true
                            visible: page.ticket.badges.length > 0
                            spacing: Theme.spacingM
                            Repeater {
                                model: page.ticket.badges
                                delegate: MiniMetaBadge {
                                    required property var modelData
                                    iconName: modelData.icon
                                    text: modelData.text
                                    tint: DetailTones.color(modelData.tone)
                                }
                            }
                        }

                        Repeater {
                            model: page.ticket.infoRows
                            delegate: DetailRow {
                                required property var modelData
                                iconName: modelData.icon
                                label: modelData.label
                                value: modelData.value
                            }
                        }

                        MoneyBox { details: page }

                        DetailRow {
                            iconName: "puzzle"
                            label: Tr.t("تكلفة القطعة", "Part cost")
                            value: page.ticket.partCostText
                        }

                        SectionHeader {
                            objectName: "profitHeader"
                            Layout.fillWidth: true
                            title: Tr.t("ربح الجهاز", "Device Profit")
                            color: page.ticket.profitIsLoss ? Theme.danger : Theme.success
                        }
                        ProfitBreakdown { details: page }
                        DamageLines { details: page }

                        Repeater {
                            model: page.ticket.timelineRows
                            delegate: DetailRow {
                                required property var modelData
                                iconName: modelData.icon
                                label: modelData.label
                                value: modelData.value
                                valueColor: DetailTones.color(modelData.tone)
                            }
                        }

                        SectionHeader {
                            Layout.fillWidth: true
                            visible: page.ticket.photos.length > 0
                            title: Tr.t("صور الجهاز", "Device Photos")
                        }
                        PhotoRow {
                            details: page
                            onPhotoShowRequested: (source) => preview.show(source)
                        }

                        SectionHeader {
                            Layout.fillWidth: true
                            title: Tr.t("سجل الدفعات", "Payment History")
                        }
                        Rectangle {
                            objectName: "noPayments"
                            Layout.fillWidth: true
                            visible: page.ticket.payments.length === 0
                            implicitHeight: 48
                            radius: Theme.radiusXl
                            color: Theme.raised
                            Label {
                                anchors.centerIn: parent
                                text: Tr.t("لا توجد دفعات مسجلة", "No payments recorded")
                                color: Theme.muted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                            }
                        }
                        PaymentLines { details: page }
                    }
                }

                DetailsActionCard { details: page }
            }
        }
    }

    DeliverySettlementDialog { objectName: "settlementDialog"; details: page }
    PaymentAmountDialog { objectName: "paymentDialog"; details: page }
    DeliveryInstallmentDialog { objectName: "installmentDialog"; details: page }
    DeleteDeviceDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        readonly property bool wanted: page.pendingDialog === "delete"
        onWantedChanged: wanted ? open() : close()
        onConfirmed: page.confirmDelete()
        onClosed: if (wanted) page.cancelDialog()
    }
    ImagePreviewDialog { id: preview; objectName: "imagePreview" }
}
