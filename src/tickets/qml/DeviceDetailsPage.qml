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

    function toneColor(tone) {
        switch (tone) {
        case "success": return Theme.success;
        case "danger": return Theme.danger;
        case "info": return Theme.sky;
        case "muted": return Theme.muted;
        case "neutral": return Theme.textSecondary;
        default: return Theme.text;
        }
    }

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
                spacing: 12
                PillIconButton {
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    Accessible.name: tooltip
                    onClicked: root.close()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: page.title
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                PillIconButton {
                    objectName: "editPill"
                    iconName: "pencil-line"
                    tint: Theme.accent
                    tooltip: Tr.t("تعديل", "Edit")
                    Accessible.name: tooltip
                    onClicked: page.editTicket()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                PillIconButton {
                    objectName: "deletePill"
                    iconName: "trash-2"
                    tint: Theme.danger
                    tooltip: Tr.t("حذف", "Delete")
                    Accessible.name: tooltip
                    onClicked: page.requestDelete()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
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
                spacing: 16

                SoftCard {
                    objectName: "ticketCard"
                    Layout.fillWidth: true
                    padding: 20
                    contentItem: ColumnLayout {
                        spacing: 14

                        RowLayout {
                            spacing: 14
                            Rectangle {
                                Layout.preferredWidth: 52
                                Layout.preferredHeight: 52
                                radius: 16
                                color: Theme.alpha(page.statusColor, 0.14)
                                AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 26; color: page.statusColor }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "customerName"
                                    Layout.fillWidth: true
                                    text: page.customerName
                                    color: Theme.titleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.headlineSmall
                                    font.weight: Font.Bold
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                }
                                Rectangle {
                                    objectName: "statusBadge"
                                    implicitWidth: statusRow.implicitWidth + 16
                                    implicitHeight: 26
                                    radius: 13
                                    color: Theme.alpha(page.statusColor, 0.14)
                                    RowLayout {
                                        id: statusRow
                                        anchors.centerIn: parent
                                        spacing: 6
                                        Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: page.statusColor }
                                        Label {
                                            textFormat: Text.PlainText
                                            text: page.statusLabel
                                            color: page.statusColor
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.labelMedium
                                            font.weight: Font.Bold
                                        }
                                    }
                                }
                            }
                        }

                        Flow {
                            objectName: "badgeRow"
                            Layout.fillWidth: true
                            visible: page.badges.length > 0
                            spacing: 8
                            Repeater {
                                model: page.badges
                                delegate: MiniMetaBadge {
                                    required property var modelData
                                    iconName: modelData.icon
                                    text: modelData.text
                                    tint: root.toneColor(modelData.tone)
                                }
                            }
                        }

                        Repeater {
                            model: page.infoRows
                            delegate: DetailRow {
                                required property var modelData
                                iconName: modelData.icon
                                label: modelData.label
                                value: modelData.value
                            }
                        }

                        Rectangle {
                            objectName: "moneyBox"
                            Layout.fillWidth: true
                            implicitHeight: moneyRow.implicitHeight + 24
                            radius: 16
                            color: Theme.raised
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            RowLayout {
                                id: moneyRow
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 12
                                MoneyFigure { label: Tr.t("المتفق", "Agreed"); amount: page.agreedText }
                                Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: Theme.divider }
                                MoneyFigure { label: Tr.t("العربون", "Deposit"); amount: page.depositText }
                                Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: Theme.divider }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 6
                                    MoneyFigure {
                                        objectName: "dueFigure"
                                        label: Tr.t("المتبقي", "Due")
                                        amount: page.dueText
                                    }
                                    RoundButton {
                                        id: payButton
                                        objectName: "payButton"
                                        Layout.alignment: Qt.AlignHCenter
                                        implicitWidth: 40
                                        implicitHeight: 40
                                        enabled: page.canPay
                                        Accessible.name: Tr.t("تسديد مبلغ", "Record Payment")
                                        onClicked: page.openPaymentDialog()
                                        background: Rectangle {
                                            radius: 20
                                            color: payButton.enabled ? Theme.alpha(Theme.success, 0.16) : Theme.hover
                                            border.width: payButton.visualFocus ? 2 : 1
                                            border.color: payButton.visualFocus ? Theme.titleText
                                                                                : payButton.enabled ? Theme.success : Theme.surfaceBorder
                                        }
                                        contentItem: Item {
                                            AppIcon {
                                                anchors.centerIn: parent
                                                name: "dollar-coin"
                                                size: 18
                                                color: payButton.enabled ? Theme.success : Theme.muted
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        DetailRow {
                            iconName: "puzzle"
                            label: Tr.t("تكلفة القطعة", "Part cost")
                            value: page.partCostText
                        }

                        SectionHeader {
                            objectName: "profitHeader"
                            Layout.fillWidth: true
                            title: Tr.t("ربح الجهاز", "Device Profit")
                            color: page.profitIsLoss ? Theme.danger : Theme.success
                        }
                        Rectangle {
                            objectName: "profitBox"
                            Layout.fillWidth: true
                            implicitHeight: profitColumn.implicitHeight + 24
                            radius: 16
                            color: Theme.transparent
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            ColumnLayout {
                                id: profitColumn
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 8
                                Repeater {
                                    model: page.profitRows
                                    delegate: ColumnLayout {
                                        id: profitLine
                                        required property var modelData
                                        Layout.fillWidth: true
                                        spacing: 8
                                        Rectangle {
                                            Layout.fillWidth: true
                                            implicitHeight: 1
                                            visible: profitLine.modelData.strong
                                            color: Theme.divider
                                        }
                                        RowLayout {
                                            Layout.fillWidth: true
                                            Label {
                                                textFormat: Text.PlainText
                                                Layout.fillWidth: true
                                                text: profitLine.modelData.label
                                                color: Theme.textSecondary
                                                font.family: Theme.fontFamily
                                                font.pixelSize: profitLine.modelData.strong ? Theme.titleSmall : Theme.bodyMedium
                                                font.weight: profitLine.modelData.strong ? Font.Bold : Font.Normal
                                                horizontalAlignment: Text.AlignLeft
                                            }
                                            Label {
                                                textFormat: Text.PlainText
                                                text: profitLine.modelData.value
                                                color: root.toneColor(profitLine.modelData.tone)
                                                font.family: Theme.fontFamily
                                                font.pixelSize: profitLine.modelData.strong ? Theme.titleMedium : Theme.bodyMedium
                                                font.weight: profitLine.modelData.strong ? Font.Black : Font.DemiBold
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Repeater {
                            model: page.damages
                            delegate: RowLayout {
                                id: damageLine
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: 10
                                AppIcon { name: damageLine.modelData.icon; size: 18; color: root.toneColor(damageLine.modelData.tone) }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: damageLine.modelData.name
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodyMedium
                                        font.weight: Font.DemiBold
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: damageLine.modelData.detail
                                        color: Theme.muted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodySmall
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: damageLine.modelData.amount
                                    color: root.toneColor(damageLine.modelData.tone)
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.Bold
                                }
                            }
                        }

                        Repeater {
                            model: page.timelineRows
                            delegate: DetailRow {
                                required property var modelData
                                iconName: modelData.icon
                                label: modelData.label
                                value: modelData.value
                                valueColor: root.toneColor(modelData.tone)
                            }
                        }

                        SectionHeader {
                            Layout.fillWidth: true
                            visible: page.photos.length > 0
                            title: Tr.t("صور الجهاز", "Device Photos")
                        }
                        Flow {
                            objectName: "photoRow"
                            Layout.fillWidth: true
                            visible: page.photos.length > 0
                            spacing: 10
                            Repeater {
                                model: page.photos
                                delegate: AbstractButton {
                                    id: thumb
                                    required property var modelData
                                    width: 92
                                    height: 92
                                    Accessible.name: Tr.t("صور الجهاز", "Device Photos")
                                    onClicked: preview.show(thumb.modelData.source)
                                    background: Rectangle {
                                        radius: 14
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

                        SectionHeader {
                            Layout.fillWidth: true
                            title: Tr.t("سجل الدفعات", "Payment History")
                        }
                        Rectangle {
                            objectName: "noPayments"
                            Layout.fillWidth: true
                            visible: page.payments.length === 0
                            implicitHeight: 48
                            radius: 14
                            color: Theme.raised
                            Label {
                                anchors.centerIn: parent
                                text: Tr.t("لا توجد دفعات مسجلة", "No payments recorded")
                                color: Theme.muted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                            }
                        }
                        Repeater {
                            model: page.payments
                            delegate: RowLayout {
                                id: paymentLine
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: 10
                                AppIcon { name: "dollar-coin"; size: 18; color: Theme.success }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: paymentLine.modelData.amount
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodyMedium
                                        font.weight: Font.Bold
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        visible: paymentLine.modelData.receipt.length > 0
                                        text: paymentLine.modelData.receipt
                                        color: Theme.muted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodySmall
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: paymentLine.modelData.date
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                }
                            }
                        }
                    }
                }

                SoftCard {
                    objectName: "actionCard"
                    Layout.fillWidth: true
                    padding: 20
                    contentItem: ColumnLayout {
                        spacing: 14
                        SectionHeader {
                            Layout.fillWidth: true
                            title: Tr.t("تغيير الحالة", "Change Status")
                        }
                        Flow {
                            objectName: "statusPills"
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: page.statusPills
                                delegate: AbstractButton {
                                    id: pill
                                    required property var modelData
                                    objectName: "statusPill" + modelData.code
                                    hoverEnabled: true
                                    leftPadding: 14
                                    rightPadding: 14
                                    topPadding: 8
                                    bottomPadding: 8
                                    Accessible.name: modelData.label
                                    Accessible.checked: modelData.current
                                    onClicked: page.chooseStatus(pill.modelData.code)
                                    Keys.onReturnPressed: clicked()
                                    Keys.onEnterPressed: clicked()
                                    background: Rectangle {
                                        radius: height / 2
                                        color: pill.modelData.current ? Theme.alpha(pill.modelData.color, 0.14)
                                                                      : pill.hovered ? Theme.hover : Theme.transparent
                                        border.width: pill.visualFocus ? 2 : 1
                                        border.color: pill.visualFocus ? Theme.titleText
                                                                       : pill.modelData.current ? pill.modelData.color : Theme.surfaceBorder
                                    }
                                    contentItem: RowLayout {
                                        spacing: 6
                                        AppIcon {
                                            visible: pill.modelData.current
                                            name: "check"
                                            size: 14
                                            color: pill.modelData.color
                                        }
                                        Label {
                                            textFormat: Text.PlainText
                                            text: pill.modelData.label
                                            color: pill.modelData.current ? pill.modelData.color : Theme.textSecondary
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.labelLarge
                                            font.weight: pill.modelData.current ? Font.Bold : Font.Medium
                                        }
                                    }
                                }
                            }
                        }
                        ActionButton {
                            objectName: "damageButton"
                            Layout.fillWidth: true
                            outlined: true
                            tint: Theme.danger
                            iconName: "warning"
                            text: Tr.t("تسجيل تلف قطعة على هذا الجهاز", "Record damaged part for this device")
                            onClicked: page.recordDamagedPart()
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            ActionButton {
                                objectName: "editButton"
                                Layout.fillWidth: true
                                iconName: "pencil-line"
                                text: Tr.t("تعديل", "Edit")
                                onClicked: page.editTicket()
                            }
                            ActionButton {
                                objectName: "receiptButton"
                                Layout.fillWidth: true
                                outlined: true
                                iconName: "printer"
                                text: Tr.t("الوصل", "Receipt")
                                onClicked: page.printReceipt()
                            }
                            ActionButton {
                                objectName: "labelButton"
                                Layout.fillWidth: true
                                outlined: true
                                iconName: "tag"
                                text: Tr.t("ملصق", "Label")
                                onClicked: page.printLabel()
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            ActionButton {
                                objectName: "shareButton"
                                Layout.fillWidth: true
                                iconName: "file-text"
                                text: Tr.t("مشاركة الوصل PDF", "Share receipt PDF")
                                onClicked: page.shareReceiptPdf()
                            }
                            ActionButton {
                                objectName: "trackingButton"
                                Layout.fillWidth: true
                                outlined: true
                                iconName: "link"
                                text: Tr.t("نسخ رابط التتبع", "Copy tracking link")
                                onClicked: page.copyTrackingLink()
                            }
                        }
                        Rectangle {
                            objectName: "contactBox"
                            Layout.fillWidth: true
                            implicitHeight: contact.implicitHeight + 24
                            radius: 16
                            color: Theme.raised
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            ColumnLayout {
                                id: contact
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 10
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 10
                                    ActionButton {
                                        objectName: "whatsappButton"
                                        Layout.fillWidth: true
                                        outlined: true
                                        tint: Theme.success
                                        iconName: "message-circle"
                                        text: Tr.t("محادثة واتساب", "WhatsApp Chat")
                                        onClicked: page.contactWhatsApp()
                                    }
                                    ActionButton {
                                        objectName: "callButton"
                                        Layout.fillWidth: true
                                        outlined: true
                                        tint: Theme.sky
                                        iconName: "phone"
                                        text: Tr.t("اتصال", "Call")
                                        onClicked: page.callCustomer()
                                    }
                                }
                                ActionButton {
                                    objectName: "callTechnicianButton"
                                    Layout.fillWidth: true
                                    visible: page.hasTechnicianPhone
                                    outlined: true
                                    tint: Theme.sky
                                    iconName: "user-cog"
                                    text: Tr.t("اتصال بالفني", "Call technician")
                                    onClicked: page.callTechnician()
                                }
                            }
                        }
                    }
                }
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
