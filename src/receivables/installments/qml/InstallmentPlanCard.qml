import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// One active plan: the calendar tile in the plan's status colour (red while an amount is due),
// the customer and the plan line, the paid months; the progress bar; the three amounts; the
// next due date and the counters; then Payment, history, WhatsApp and Cancel plan.
SoftCard {
    id: root
    required property string customerName
    required property string metaLine
    required property string termText
    required property real progress
    required property bool isDue
    required property string monthlyText
    required property string dueNowText
    required property string remainingText
    required property string nextDueLine
    required property string paymentsLine
    required property bool canPay
    required property bool canWhatsApp
    readonly property color status: root.isDue ? Theme.danger : Theme.success
    signal paymentRequested()
    signal historyRequested()
    signal whatsAppRequested()
    signal cancelRequested()

    padding: 16
    contentItem: ColumnLayout {
        spacing: Theme.spacingXl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radiusXl
                color: Theme.alpha(root.status, 0.12)
                AppIcon { anchors.centerIn: parent; name: "calendar"; size: 22; color: root.status }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "planCustomer"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.customerName
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "planMeta"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.metaLine
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "planTerm"
                text: root.termText
                color: root.status
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Black
            }
        }
        Rectangle {
            objectName: "planProgress"
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            radius: 3
            color: Theme.alpha(root.status, 0.12)
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width * Math.max(0, Math.min(1, root.progress))
                radius: 3
                color: root.status
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DebtAmountChip {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("شهرياً", "Monthly")
                value: root.monthlyText
                tint: Theme.success
            }
            DebtAmountChip {
                objectName: "planDueNow"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("مستحق الآن", "Due now")
                value: root.dueNowText
                tint: root.status
            }
            DebtAmountChip {
                objectName: "planRemaining"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("المتبقي", "Remaining")
                value: root.remainingText
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                objectName: "planNextDue"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.nextDueLine
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                objectName: "planPayments"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.paymentsLine
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                elide: Text.ElideRight
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "planPaymentButton"
                Layout.fillWidth: true
                tint: root.status
                iconName: "plus"
                text: Tr.t("دفعة قسط", "Payment")
                enabled: root.canPay
                onClicked: root.paymentRequested()
            }
            PillIconButton {
                objectName: "planHistoryButton"
                iconName: "file-text"
                tint: Theme.sky
                tooltip: Tr.t("سجل التقسيط", "Installment history")
                onClicked: root.historyRequested()
            }
            PillIconButton {
                objectName: "planWhatsAppButton"
                iconName: "message-circle"
                tint: Theme.success
                tooltip: Tr.t("واتساب", "WhatsApp")
                enabled: root.canWhatsApp
                opacity: enabled ? 1 : 0.4
                onClicked: root.whatsAppRequested()
            }
            PillIconButton {
                objectName: "planCancelButton"
                iconName: "x"
                tint: Theme.danger
                tooltip: Tr.t("إلغاء الخطة", "Cancel plan")
                onClicked: root.cancelRequested()
            }
        }
    }
}
