pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The status pills and everything that can be done with the ticket: print, share, contact.
SoftCard {
    id: card
    required property DeviceDetailsState details
    objectName: "actionCard"
    Layout.fillWidth: true
    padding: 20
    contentItem: ColumnLayout {
        spacing: Theme.spacingXxl
        SectionHeader {
            Layout.fillWidth: true
            title: Tr.t("تغيير الحالة", "Change Status")
        }
        Flow {
            objectName: "statusPills"
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Repeater {
                model: card.details.ticket.statusPills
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
                    onClicked: card.details.chooseStatus(pill.modelData.code)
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
                        spacing: Theme.spacingS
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
            onClicked: card.details.actions.recordDamagedPart()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            ActionButton {
                objectName: "editButton"
                Layout.fillWidth: true
                iconName: "pencil-line"
                text: Tr.t("تعديل", "Edit")
                onClicked: card.details.editTicket()
            }
            ActionButton {
                objectName: "receiptButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "printer"
                text: Tr.t("الوصل", "Receipt")
                onClicked: card.details.actions.printReceipt()
            }
            ActionButton {
                objectName: "labelButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "tag"
                text: Tr.t("ملصق", "Label")
                onClicked: card.details.actions.printLabel()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            ActionButton {
                objectName: "shareButton"
                Layout.fillWidth: true
                iconName: "file-text"
                text: Tr.t("مشاركة الوصل PDF", "Share receipt PDF")
                onClicked: card.details.actions.shareReceiptPdf()
            }
            ActionButton {
                objectName: "trackingButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "link"
                text: Tr.t("نسخ رابط التتبع", "Copy tracking link")
                onClicked: card.details.actions.copyTrackingLink()
            }
        }
        Rectangle {
            objectName: "contactBox"
            Layout.fillWidth: true
            implicitHeight: contact.implicitHeight + 24
            radius: Theme.radiusXxl
            color: Theme.raised
            border.width: 1
            border.color: Theme.surfaceBorder
            ColumnLayout {
                id: contact
                anchors.fill: parent
                anchors.margins: 12
                spacing: Theme.spacingL
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    ActionButton {
                        objectName: "whatsappButton"
                        Layout.fillWidth: true
                        outlined: true
                        tint: Theme.success
                        iconName: "message-circle"
                        text: Tr.t("محادثة واتساب", "WhatsApp Chat")
                        onClicked: card.details.actions.contactWhatsApp()
                    }
                    ActionButton {
                        objectName: "callButton"
                        Layout.fillWidth: true
                        outlined: true
                        tint: Theme.sky
                        iconName: "phone"
                        text: Tr.t("اتصال", "Call")
                        onClicked: card.details.actions.callCustomer()
                    }
                }
                ActionButton {
                    objectName: "callTechnicianButton"
                    Layout.fillWidth: true
                    visible: card.details.ticket.hasTechnicianPhone
                    outlined: true
                    tint: Theme.sky
                    iconName: "user-cog"
                    text: Tr.t("اتصال بالفني", "Call technician")
                    onClicked: card.details.actions.callTechnician()
                }
            }
        }
    }
}
