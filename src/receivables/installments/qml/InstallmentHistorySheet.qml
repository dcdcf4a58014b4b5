pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables
import Korvanta.Receivables.Installments

// The history of one plan: paid and remaining, the terms and the payments counted, what is
// due now and next, then every payment newest first, numbered from the oldest. Print starts
// the history print and leaves the sheet open.
AppDialog {
    id: root
    objectName: "historySheet"

    function showPlan(planId) {
        if (history.openPlan(planId))
            root.open();
    }

    InstallmentHistoryState {
        id: history
        objectName: "historyState"
        operations: InstallmentOps
    }

    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 720) : 720
    height: parent ? parent.height * 0.78 : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 22

    centred: false
    cornerRadius: 24

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        SheetHandle { Layout.alignment: Qt.AlignHCenter }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radiusXl
                color: Theme.alpha(Theme.sky, 0.12)
                AppIcon { anchors.centerIn: parent; name: "file-text"; size: 22; color: Theme.sky }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("سجل التقسيط", "Installment history")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "historySubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: history.subtitle
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            PillIconButton {
                objectName: "historyPrintButton"
                iconName: "printer"
                tint: Theme.sky
                tooltip: Tr.t("طباعة", "Print")
                onClicked: history.printHistory()
            }
            PillIconButton {
                objectName: "historyCloseButton"
                iconName: "x"
                tint: Theme.textSecondary
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DebtAmountChip {
                objectName: "historyPaid"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("المدفوع", "Paid")
                value: history.paidText
                tint: Theme.success
            }
            DebtAmountChip {
                objectName: "historyRemaining"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("المتبقي", "Remaining")
                value: history.remainingText
                tint: history.isDue ? Theme.danger : Theme.success
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DebtAmountChip {
                objectName: "historyTerms"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("الأقساط المدفوعة", "Paid terms")
                value: history.paidTermsText
                tint: Theme.success
            }
            DebtAmountChip {
                objectName: "historyPaymentsCount"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("الدفعات المسجلة", "Payments")
                value: history.paymentsCountText
                tint: Theme.sky
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: dueColumn.implicitHeight + 20
            radius: Theme.radiusXl
            color: Theme.raised
            ColumnLayout {
                id: dueColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "historyDueNow"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: history.dueNowLine
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "historyMonthly"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: history.monthlyLine
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    elide: Text.ElideRight
                }
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("عمليات الدفع", "Payment records")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleSmall
            font.weight: Font.Black
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                clip: true
                spacing: Theme.spacingM
                model: history.payments
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "historyRow" + row.index
                    width: ListView.view ? ListView.view.width : 0
                    implicitHeight: rowLayout.implicitHeight + 20
                    radius: Theme.radiusXl
                    color: Theme.raised
                    RowLayout {
                        id: rowLayout
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingXl
                        Rectangle {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            radius: Theme.radiusL
                            color: Theme.alpha(Theme.success, 0.12)
                            AppIcon { anchors.centerIn: parent; name: "check"; size: 18; color: Theme.success }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                objectName: "historyRowTitle"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: row.modelData.title
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: row.modelData.subtitle
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: row.modelData.amountText
                            color: Theme.success
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Black
                        }
                    }
                }
            }
            EmptyState {
                objectName: "historyEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                icon: "file-text"
                message: Tr.t("لا توجد دفعات مسجلة لهذه الخطة", "No payments recorded for this plan")
            }
        }
    }
}
