import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// The list's header and delegates read the page's ids; Qt 6.4 will not build a list's
// header as a bound component, so the page stays unbound.
// qmllint disable unqualified

// The active installment plans: the banner with what is still owed, the three tiles,
// "Create installment", then one card per plan. Pushed as a page of its own it has a title
// bar with the reminders bell; in the shell's pane the reminders button opens the list.
AppPage {
    id: root
    objectName: "installmentsPage"

    InstallmentsPageState {
        id: page
        objectName: "pageState"
        operations: InstallmentOps
    }

    // One frame after the tap, and only while the page is still shown.
    function scheduleOpenInstallmentDialog() {
        openTimer.restart();
    }
    Timer {
        id: openTimer
        objectName: "openDialogTimer"
        interval: 16
        onTriggered: {
            if (root.visible)
                newDialog.openDialog();
        }
    }

    // Inside the shell Esc is the shell's.
    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    InstallmentDialog { id: newDialog }
    InstallmentPaymentDialog { id: paymentDialog; objectName: "paymentDialog" }
    InstallmentCancelDialog { id: cancelDialog; objectName: "cancelDialog" }
    InstallmentHistorySheet { id: historySheet }
    InstallmentReminderSheet { id: reminderSheet; objectName: "reminderSheet" }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "titleBar"
            visible: !root.embedded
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
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("التقسيط", "Installments")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    id: bell
                    objectName: "reminderBell"
                    iconName: "bell"
                    tint: Theme.success
                    tooltip: Tr.t("تذكير الأقساط", "Installment reminders")
                    onClicked: reminderSheet.open()
                    Rectangle {
                        objectName: "bellDot"
                        visible: Workshop.settings.reminders.installmentMonthlyRemindersEnabled || DebtReminderOps.isSendingInstallmentReminders
                        width: 10
                        height: 10
                        radius: 5
                        color: DebtReminderOps.isSendingInstallmentReminders ? Theme.danger : Theme.success
                        border.width: 2
                        border.color: Theme.card
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.topMargin: 4
                        anchors.rightMargin: 4
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "planList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 1080
            Layout.alignment: Qt.AlignHCenter
            clip: true
            spacing: Theme.spacingL
            topMargin: root.embedded ? 16 : 20
            bottomMargin: 24
            leftMargin: 20
            rightMargin: 20
            boundsBehavior: Flickable.StopAtBounds
            model: page.cards
            currentIndex: -1
            ScrollBar.vertical: ScrollBar {}

            header: ColumnLayout {
                width: list.width - list.leftMargin - list.rightMargin
                spacing: Theme.spacingXxl

                InstallmentReminderButton {
                    objectName: "reminderButton"
                    visible: root.embedded
                    Layout.alignment: Qt.AlignLeft
                    onClicked: reminderSheet.open()
                }

                Rectangle {
                    objectName: "summaryBanner"
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 36
                    radius: 24
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accentDeep }
                        GradientStop { position: 1; color: Theme.accent }
                    }
                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 18
                        spacing: Theme.spacingXxl
                        Rectangle {
                            Layout.preferredWidth: 52
                            Layout.preferredHeight: 52
                            radius: Theme.radiusXxl
                            color: Qt.rgba(1, 1, 1, 0.18)
                            AppIcon { anchors.centerIn: parent; name: "calendar"; size: 26; color: Theme.textOnAccent }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t("إجمالي الأقساط", "Total installments")
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "bannerTotal"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: page.totalRemainingText
                                color: Theme.textOnAccent
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.headlineSmall
                                font.weight: Font.Black
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "bannerCount"
                            text: page.activePlanCount
                            color: Theme.textOnAccent
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.headlineSmall
                            font.weight: Font.Black
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    DebtMetricTile {
                        objectName: "activeTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("خطط فعّالة", "Active plans")
                        value: page.activePlanCount
                        iconName: "calendar"
                        tint: Theme.success
                    }
                    DebtMetricTile {
                        objectName: "monthlyTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("شهرياً", "Monthly")
                        value: page.monthlyText
                        iconName: "dollar-coin"
                        tint: Theme.sky
                    }
                    DebtMetricTile {
                        objectName: "dueNowTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: Tr.t("مستحق الآن", "Due now")
                        value: page.dueNowText
                        iconName: "warning"
                        tint: Theme.danger
                    }
                }

                AppButton {
                    objectName: "createInstallmentButton"
                    Layout.fillWidth: true
                    tint: Theme.success
                    iconName: "plus"
                    text: Tr.t("إنشاء تقسيط", "Create installment")
                    onClicked: root.scheduleOpenInstallmentDialog()
                }

                SectionHeader {
                    objectName: "listHeader"
                    Layout.fillWidth: true
                    title: Tr.t("خطط التقسيط", "Installment plans")
                    color: Theme.success
                }
            }

            delegate: InstallmentPlanCard {
                required property int index
                required property var modelData
                objectName: "planCard" + index
                width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
                customerName: modelData.customerName
                metaLine: modelData.metaLine
                termText: modelData.termText
                progress: modelData.progress
                isDue: modelData.isDue
                monthlyText: modelData.monthlyText
                dueNowText: modelData.dueNowText
                remainingText: modelData.remainingText
                nextDueLine: modelData.nextDueLine
                paymentsLine: modelData.paymentsLine
                canPay: modelData.canPay
                canWhatsApp: modelData.canWhatsApp
                onPaymentRequested: paymentDialog.ask(page, modelData.planId)
                onHistoryRequested: historySheet.showPlan(modelData.planId)
                onWhatsAppRequested: page.contactWhatsApp(modelData.planId)
                onCancelRequested: cancelDialog.ask(page, modelData.planId)
            }

            footer: Item {
                width: list.width - list.leftMargin - list.rightMargin
                height: list.count === 0 ? emptyCard.implicitHeight + 10 : 0
                SoftCard {
                    id: emptyCard
                    objectName: "emptyCard"
                    visible: list.count === 0
                    y: 10
                    width: parent.width
                    contentItem: EmptyState {
                        objectName: "plansEmpty"
                        icon: "calendar-add"
                        message: Tr.t("لا توجد خطط تقسيط حالياً", "No installment plans yet")
                    }
                }
            }
        }
    }
}
