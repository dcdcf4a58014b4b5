pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The agreed amount, the deposit and what is still due, with the payment button.
Rectangle {
    id: money
    required property DeviceDetailsState details
    objectName: "moneyBox"
    Layout.fillWidth: true
    implicitHeight: moneyRow.implicitHeight + 24
    radius: Theme.radiusXxl
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    RowLayout {
        id: moneyRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        MoneyFigure { label: Tr.t("المتفق", "Agreed"); amount: money.details.ticket.agreedText }
        Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: Theme.divider }
        MoneyFigure { label: Tr.t("العربون", "Deposit"); amount: money.details.ticket.depositText }
        Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: Theme.divider }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            MoneyFigure {
                objectName: "dueFigure"
                label: Tr.t("المتبقي", "Due")
                amount: money.details.ticket.dueText
            }
            RoundButton {
                id: payButton
                objectName: "payButton"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 40
                enabled: money.details.ticket.canPay
                Accessible.name: Tr.t("تسديد مبلغ", "Record Payment")
                onClicked: money.details.openPaymentDialog()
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
