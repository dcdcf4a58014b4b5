pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Tickets

// One customer: the profile with its figures and contact buttons, the collection of what is
// due, then the collection receipts, the purchases and the repair tickets. Everything is read
// from the page state, which finds the customer again at every reload.
AppPage {
    id: root
    objectName: "customerDetailsPage"
    property double customerId: 0
    property string customerName
    property string customerPhone

    CustomerDetailsState {
        id: page
        objectName: "pageState"
        operations: CustomerOps
    }
    Component.onCompleted: page.open(root.customerId, root.customerName, root.customerPhone)
    onCustomerIdChanged: page.open(root.customerId, root.customerName, root.customerPhone)
    onCustomerPhoneChanged: page.open(root.customerId, root.customerName, root.customerPhone)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    readonly property bool shown: Navigator.stack !== null && Navigator.stack.currentItem === root

    function openEdit() {
        Navigator.push("qrc:/Korvanta/Receivables/CustomerFormPage.qml",
                       {editing: true, customerId: page.customerId, customerName: page.name, customerPhone: page.phone},
                       {fromBottom: true, duration: 320});
    }
    function confirmPrintReport() {
        question.ask(Tr.t("تأكيد الطباعة", "Confirm printing"),
                     Tr.t("هل تريد طباعة تقرير هذا العميل الآن؟", "Do you want to print this customer report now?"),
                     Tr.t("إلغاء", "Cancel"), Tr.t("طباعة", "Print"), "printer", Theme.accent,
                     () => { if (root.shown) page.printReport(); });
    }
    function confirmDelete() {
        question.ask(Tr.t("حذف العميل", "Delete Customer"), page.deleteQuestion(), Tr.t("إلغاء", "Cancel"),
                     Tr.t("حذف", "Delete"), "trash-2", Theme.alert, () => {
                         if (page.deleteCustomer() && root.shown && Navigator.stack.depth > 1)
                             root.close();
                     });
    }
    function startCollection() {
        if (!page.startCollection())
            return;
        Navigator.openStableFormPage("qrc:/Korvanta/Receivables/CustomerCollectionSheet.qml",
                                     {customerName: page.name, customerPhone: page.phone}, (draft) => {
            if (!draft)
                return;
            const receiptNo = page.createReceipt(draft);
            if (receiptNo.length === 0 || !root.shown)
                return;
            question.ask(Tr.t("طباعة سند القبض", "Print receipt"), page.printPrompt(receiptNo), Tr.t("لاحقاً", "Later"),
                         Tr.t("طباعة الآن", "Print now"), "printer", Theme.accent, () => page.printReceipt(receiptNo));
        });
    }
    function confirmReprint(receiptNo) {
        question.ask(Tr.t("إعادة طباعة سند القبض", "Reprint collection receipt"), page.reprintQuestion(receiptNo),
                     Tr.t("إلغاء", "Cancel"), Tr.t("طباعة", "Print"), "printer", Theme.accent,
                     () => { if (root.shown) page.printReceipt(receiptNo); });
    }

    component SectionCard: SoftCard {
        Layout.fillWidth: true
        padding: 14
    }
    component Chip: Rectangle {
        id: chip
        property string text
        implicitWidth: chipLabel.implicitWidth + 18
        implicitHeight: chipLabel.implicitHeight + 8
        radius: Theme.radiusM
        color: Theme.raised
        Label {
            id: chipLabel
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: chip.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
    }
    component LeadIcon: Rectangle {
        id: lead
        property string iconName
        property color tint: Theme.accent
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        radius: Theme.radiusL
        color: Theme.alpha(lead.tint, Theme.isDark ? 0.2 : 0.1)
        AppIcon { anchors.centerIn: parent; name: lead.iconName; size: 20; color: lead.tint }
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
                spacing: Theme.spacingXl
                PillIconButton {
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    Accessible.name: tooltip
                    onClicked: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: page.name
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                PillIconButton {
                    objectName: "editCustomerButton"
                    iconName: "pencil-line"
                    tint: Theme.accent
                    tooltip: Tr.t("تعديل العميل", "Edit customer")
                    Accessible.name: tooltip
                    onClicked: root.openEdit()
                }
                PillIconButton {
                    objectName: "printReportButton"
                    iconName: "printer"
                    tint: Theme.sky
                    tooltip: Tr.t("طباعة تقرير العميل", "Print customer report")
                    Accessible.name: tooltip
                    onClicked: root.confirmPrintReport()
                }
                PillIconButton {
                    objectName: "deleteCustomerButton"
                    iconName: "trash-2"
                    tint: Theme.alert
                    tooltip: Tr.t("حذف العميل", "Delete customer")
                    Accessible.name: tooltip
                    onClicked: root.confirmDelete()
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
                spacing: Theme.spacingXxxl

                SoftCard {
                    objectName: "profileCard"
                    Layout.fillWidth: true
                    padding: 20
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXxl
                        RowLayout {
                            spacing: Theme.spacingXxl
                            AvatarCircle { name: page.name }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "customerName"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: page.name
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.headlineSmall
                                    font.weight: Font.Black
                                    color: Theme.titleText
                                    elide: Text.ElideRight
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "customerPhone"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: "\u2066" + page.phone + "\u2069"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                    color: Theme.muted
                                }
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("صيانة هواتف ومشتريات", "Phone repairs & purchases")
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.textSecondary
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            ActionButton {
                                objectName: "whatsappButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                primary: false
                                iconName: "message-circle"
                                text: Tr.t("محادثة واتساب", "WhatsApp Chat")
                                onClicked: page.greetOnWhatsApp()
                            }
                            ActionButton {
                                objectName: "callButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                primary: false
                                iconName: "phone"
                                text: Tr.t("اتصال", "Call")
                                onClicked: page.call()
                            }
                        }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: 2
                            columnSpacing: Theme.spacingL
                            rowSpacing: Theme.spacingL
                            InfoBox {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                label: Tr.t("عدد مرات الصيانة", "Repair count")
                                value: String(page.ticketsCount)
                            }
                            InfoBox {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                label: Tr.t("عدد المشتريات", "Purchases count")
                                value: String(page.purchasesCount)
                            }
                            InfoBox {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                label: Tr.t("إجمالي الصيانة", "Total repairs")
                                value: page.totalPaidText
                            }
                            InfoBox {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                label: Tr.t("إجمالي المشتريات", "Total purchases")
                                value: page.totalPurchasesText
                            }
                        }
                        InfoBox {
                            objectName: "remainingBox"
                            Layout.fillWidth: true
                            highlighted: true
                            tint: page.isDue ? Theme.alert : Theme.success
                            iconName: page.isDue ? "warning" : "check"
                            label: Tr.t("المبلغ المتبقي", "Remaining amount")
                            value: page.remainingText
                        }
                        ActionButton {
                            objectName: "collectButton"
                            Layout.fillWidth: true
                            visible: page.isDue
                            iconName: "file-text"
                            text: Tr.t("إنشاء سند قبض وتسديد المتبقي", "Create collection receipt & settle due")
                            onClicked: root.startCollection()
                        }
                    }
                }

                SectionHeader { Layout.fillWidth: true; title: Tr.t("سندات القبض", "Collection Receipts") }
                SectionCard {
                    visible: page.receipts.length === 0
                    contentItem: EmptyState {
                        icon: "file-text"
                        message: Tr.t("لا توجد سندات قبض لهذا العميل بعد", "No collection receipts for this customer yet")
                    }
                }
                Repeater {
                    model: page.receipts
                    delegate: SectionCard {
                        id: receiptCard
                        required property var modelData
                        objectName: "receiptCard"
                        contentItem: ColumnLayout {
                            spacing: Theme.spacingL
                            RowLayout {
                                spacing: Theme.spacingXl
                                LeadIcon { iconName: "file-text" }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacingXxs
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        text: Tr.t("سند قبض", "Receipt") + " #" + receiptCard.modelData.receiptNo
                                        elide: Text.ElideRight
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.titleSmall
                                        font.weight: Font.Bold
                                        color: Theme.titleText
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        text: receiptCard.modelData.dateText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodySmall
                                        color: Theme.muted
                                    }
                                }
                                ActionButton {
                                    objectName: "reprintButton"
                                    primary: false
                                    iconName: "printer"
                                    text: Tr.t("إعادة طباعة", "Reprint")
                                    onClicked: root.confirmReprint(receiptCard.modelData.receiptNo)
                                }
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: Theme.spacingS
                                Chip { text: Tr.t("المبلغ", "Amount") + ": " + receiptCard.modelData.amountText }
                                Chip { text: Tr.t("الأجهزة", "Devices") + ": " + receiptCard.modelData.devicesCount }
                                Chip { text: receiptCard.modelData.methodText }
                            }
                        }
                    }
                }

                SectionHeader { Layout.fillWidth: true; title: Tr.t("المشتريات", "Purchases") }
                SectionCard {
                    visible: page.sales.length === 0
                    contentItem: EmptyState {
                        icon: "shopping-bag"
                        message: Tr.t("لا توجد مشتريات لهذا العميل", "No purchases for this customer")
                    }
                }
                Repeater {
                    model: page.sales
                    delegate: SectionCard {
                        id: saleCard
                        required property var modelData
                        objectName: "saleCard"
                        contentItem: RowLayout {
                            spacing: Theme.spacingXl
                            LeadIcon { iconName: "shopping-bag"; tint: Theme.sky }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("وصل مبيعات", "Sales receipt") + " #" + saleCard.modelData.receiptNo
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.Bold
                                    color: Theme.titleText
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: saleCard.modelData.dateText + " • " + Tr.t("العناصر", "Items") + ": " + saleCard.modelData.itemsCount
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.muted
                                }
                            }
                            ColumnLayout {
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.alignment: Qt.AlignRight
                                    text: saleCard.modelData.totalText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.Black
                                    color: Theme.titleText
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.alignment: Qt.AlignRight
                                    text: Tr.t("خصم", "Discount") + ": " + saleCard.modelData.discountText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.muted
                                }
                            }
                        }
                    }
                }

                SectionHeader { Layout.fillWidth: true; title: Tr.t("صيانة الهواتف", "Phone Repairs") }
                SectionCard {
                    visible: page.tickets.length === 0
                    contentItem: EmptyState {
                        icon: "smartphone"
                        message: Tr.t("لا توجد عمليات لهذا العميل", "No repairs for this customer")
                    }
                }
                Flow {
                    id: ticketsFlow
                    objectName: "ticketsFlow"
                    Layout.fillWidth: true
                    spacing: Theme.spacingXl
                    readonly property real cardWidth: page.ticketCardWidth(ticketsFlow.width)
                    Repeater {
                        model: page.tickets
                        delegate: DeviceCard {
                            id: ticketCard
                            required property var modelData
                            objectName: "ticketCard"
                            width: ticketsFlow.cardWidth
                            customerName: ticketCard.modelData.customerName
                            customerPhone: ticketCard.modelData.customerPhone
                            statusLabel: ticketCard.modelData.statusLabel
                            statusColor: ticketCard.modelData.statusColor
                            deviceLine: ticketCard.modelData.deviceLine
                            photoText: ticketCard.modelData.photoText
                            badges: ticketCard.modelData.badges
                            agreedText: ticketCard.modelData.agreedText
                            depositText: ticketCard.modelData.depositText
                            remainingText: ticketCard.modelData.remainingText
                            createdText: ticketCard.modelData.createdText
                            onTapped: Navigator.push("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml", {rowId: ticketCard.modelData.rowId}, {})
                            onCopyLinkRequested: TicketOps.copyTrackingLinkForDevice(ticketCard.modelData.rowId)
                        }
                    }
                }
            }
        }
    }

    CustomerQuestionDialog { id: question; objectName: "customerQuestion" }
}
