import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// The installment reminders: the link's state and how many customers a batch writes to, the
// end-of-month switch, the pace, the progress line, and "Remind all" or "Sending" and "Stop".
// The confirmation counts the customers as it opens; closing the sheet leaves a running batch
// alone.
AppDialog {
    id: root
    objectName: "installmentReminderSheet"
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 22

    centred: false
    cornerRadius: 24

    Dialog {
        id: confirmStart
        objectName: "confirmRemindAllInstallments"
        property int targets: 0
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: Overlay.overlay
        width: Math.min(440, (parent ? parent.width : 480) - 48)
        padding: 22
        background: Rectangle { radius: Theme.radiusDialog; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("تذكير الكل", "Remind all")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: Tr.t("سيتم إرسال تذكير إلى %1 عميل عليهم أقساط مستحقة، رسالة واحدة كل 25-45 ثانية.",
                           "A reminder will be sent to %1 customers with due installments, one message every 25-45 seconds.")
                          .arg(confirmStart.targets)
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                AppButton {
                    Layout.fillWidth: true
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: confirmStart.close()
                }
                AppButton {
                    objectName: "startRemindersButton"
                    Layout.fillWidth: true
                    tint: Theme.success
                    text: Tr.t("بدء الإرسال", "Start")
                    onClicked: {
                        confirmStart.close();
                        DebtReminderOps.startInstallmentReminders();
                    }
                }
            }
        }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        SheetHandle { Layout.alignment: Qt.AlignHCenter }
        RowLayout {
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radiusXl
                color: Theme.alpha(Theme.success, 0.12)
                AppIcon { anchors.centerIn: parent; name: "bell"; size: 22; color: Theme.success }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("تذكير الأقساط", "Installment reminders")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("إرسال منظم للعملاء الذين عليهم أقساط مستحقة.", "Organized reminders for customers with due installments.")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: statusRow.implicitHeight + 20
            radius: Theme.radiusXl
            color: Theme.raised
            RowLayout {
                id: statusRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingL
                AppIcon {
                    name: DebtReminderOps.isWhatsappConnected ? "check-circle" : "warning"
                    size: 18
                    color: DebtReminderOps.isWhatsappConnected ? Theme.success : Theme.caution
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "reminderStatus"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: DebtReminderOps.installmentStatusLine
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    elide: Text.ElideRight
                }
            }
        }
        SwitchRow {
            objectName: "monthlySwitch"
            iconName: "calendar"
            title: Tr.t("تذكير تلقائي نهاية الشهر", "End-of-month automatic reminder")
            hint: Tr.t("يرسل مرة واحدة في آخر يوم من الشهر للأقساط المستحقة فقط.",
                       "Sends once on the last day of the month for due installments only.")
            checked: Workshop.settings.reminders.installmentMonthlyRemindersEnabled
            enabled: !DebtReminderOps.isSendingInstallmentReminders
            onToggled: (on) => DebtReminderOps.monthly.updateInstallmentMonthlyRemindersEnabled(on)
        }
        RowLayout {
            spacing: Theme.spacingM
            AppIcon { name: "clock"; size: 16; color: Theme.textSecondary }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("رسالة واحدة كل 25-45 ثانية.", "One message every 25-45 seconds.")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "reminderProgress"
            visible: text.length > 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: DebtReminderOps.installmentReminderProgressText.trim()
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            AppButton {
                objectName: "remindAllButton"
                Layout.fillWidth: true
                tint: Theme.success
                iconName: "message-square"
                text: DebtReminderOps.isSendingInstallmentReminders ? Tr.t("جاري الإرسال", "Sending") : Tr.t("تذكير الكل الآن", "Remind all")
                enabled: !DebtReminderOps.isSendingInstallmentReminders && DebtReminderOps.installmentReminderTargetsCount > 0
                onClicked: {
                    confirmStart.targets = DebtReminderOps.installmentReminderTargetsCount;
                    confirmStart.open();
                }
                Spinner {
                    visible: DebtReminderOps.isSendingInstallmentReminders
                    size: 16
                    color: Theme.onColour
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                }
            }
            AppButton {
                objectName: "stopRemindersButton"
                visible: DebtReminderOps.isSendingInstallmentReminders
                outlined: true
                tint: Theme.danger
                iconName: "pause"
                text: Tr.t("إيقاف", "Stop")
                onClicked: DebtReminderOps.cancelInstallmentReminderBatch()
            }
        }
    }
}
