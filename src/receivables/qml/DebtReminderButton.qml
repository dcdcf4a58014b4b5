import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// "Debt reminders" with a bell that carries a green dot while the monthly reminders are on or
// a batch is sending.
AbstractButton {
    id: root
    readonly property bool active: Workshop.settings.reminders.debtMonthlyRemindersEnabled || DebtReminderOps.isSendingDebtReminders

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 28
    hoverEnabled: true

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingM
            Item {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                AppIcon { anchors.fill: parent; name: "bell"; size: 18; color: Theme.danger }
                Rectangle {
                    objectName: "reminderDot"
                    visible: root.active
                    width: 8
                    height: 8
                    radius: Theme.radiusXs
                    color: Theme.success
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: -2
                    anchors.rightMargin: -2
                }
            }
            Label {
                text: Tr.t("تذكير الديون", "Debt reminders")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }
    background: Rectangle {
        radius: Theme.radiusXl
        color: root.hovered ? Theme.alpha(Theme.danger, 0.06) : Theme.transparent
        border.width: 1
        border.color: Theme.alpha(Theme.danger, 0.4)
    }
}
