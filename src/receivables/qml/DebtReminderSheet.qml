import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The debt reminders: the link's state and how many customers a batch writes to, the
// end-of-month switch, the pace, the progress line, and "Remind all" or "Sending" and "Stop".
// Closing the sheet leaves a running batch alone.
AppDialog {
    id: root
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 22

    centred: false
    cornerRadius: 24

    Dialog {
        id: confirmStart
        objectName: "confirmRemindAll"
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
                text: Tr.t("سيتم إرسال تذكير إلى %1 عميل برسائل متدرجة، رسالة واحدة كل 25-45 ثانية.",
                           "A reminder will be sent to %1 customers gradually, one message every 25-45 seconds.")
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
                    tint: Theme.danger
                    text: Tr.t("بدء الإرسال", "Start")
                    onClicked: {
                        confirmStart.close();
                        DebtReminderOps.startDebtReminders();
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
            AppIcon { name: "bell"; size: 24; color: Theme.danger }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("تذكير الديون", "Debt reminders")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("إرسال منظم ومتدرج لتذكير العملاء.", "Organized, staggered customer reminders.")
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
                    text: DebtReminderOps.debtStatusLine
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
            hint: Tr.t("يفحص التطبيق آخر يوم من الشهر ويرسل مرة واحدة لذلك الشهر.",
                       "The app checks on the last day and sends once for that month.")
            checked: Workshop.settings.reminders.debtMonthlyRemindersEnabled
            enabled: !DebtReminderOps.isSendingDebtReminders
            onToggled: (on) => DebtReminderOps.monthly.updateDebtMonthlyRemindersEnabled(on)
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
            text: DebtReminderOps.debtReminderProgressText.trim()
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
                tint: Theme.danger
                iconName: DebtReminderOps.isSendingDebtReminders ? "" : "message-square"
                text: DebtReminderOps.isSendingDebtReminders ? Tr.t("جاري الإرسال", "Sending") : Tr.t("تذكير الكل الآن", "Remind all")
                enabled: !DebtReminderOps.isSendingDebtReminders && DebtReminderOps.debtReminderTargetsCount > 0
                onClicked: {
                    confirmStart.targets = DebtReminderOps.debtReminderTargetsCount;
                    confirmStart.open();
                }
                Spinner { visible: DebtReminderOps.isSendingDebtReminders; size: 16; color: Theme.onColour; anchors.verticalCenter: parent.verticalCenter; x: 14 }
            }
            AppButton {
                objectName: "stopRemindersButton"
                visible: DebtReminderOps.isSendingDebtReminders
                outlined: true
                tint: Theme.danger
                iconName: "pause"
                text: Tr.t("إيقاف", "Stop")
                onClicked: DebtReminderOps.cancelDebtReminderBatch()
            }
        }
    }
}
