import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The tiles read the dialog's state through the popup's id.
// qmllint disable unqualified

// Add balance: the amount, its fee and total, the payment methods, and for dollar deposits
// the finance department's WhatsApp. Continue hands the amount and method to the page.
ToolsStoreDialogFrame {
    id: root
    required property ToolsStoreAccount account
    readonly property ToolsStoreDepositDialogState deposit: root.account.depositDialog

    objectName: "depositDialog"
    maxWidth: 640
    fillsHeight: false
    height: Math.max(320, Math.min(windowHeight - 32, body.contentHeight))
    onDepositChanged: root.deposit ? root.open() : root.close()
    onClosed: if (root.deposit) root.account.closeDeposit()

    contentItem: Flickable {
        id: body
        contentWidth: width
        contentHeight: depositColumn.implicitHeight + 40
        clip: true
        ColumnLayout {
            id: depositColumn
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            x: 20
            y: 20
            width: parent.width - 40
            spacing: Theme.spacingXxl
            visible: root.deposit !== null

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                Rectangle {
                    implicitWidth: 42
                    implicitHeight: 42
                    radius: Theme.radiusL
                    color: Theme.alpha(ToolsStorePalette.price, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "wallet"; size: 20; color: ToolsStorePalette.price }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("إضافة رصيد", "Add balance")
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "depositMinimum"
                        Layout.fillWidth: true
                        text: root.deposit ? root.deposit.minimumLine : ""
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
                PillIconButton {
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                }
            }
            Label {
                text: Tr.t("مبلغ الإيداع", "Deposit amount")
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                color: Theme.text
            }
            TextField {
                id: amountField
                objectName: "depositAmount"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: root.deposit ? root.deposit.amountText : ""
                onTextEdited: root.deposit.amountText = text
                onAccepted: root.deposit.submit()
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
                color: Theme.text
                horizontalAlignment: Text.AlignLeft
                leftPadding: 40
                rightPadding: 56
                background: Rectangle {
                    radius: Theme.radiusM
                    color: Theme.fieldFill
                    border.width: amountField.activeFocus ? 2 : 1
                    border.color: amountField.activeFocus ? ToolsStorePalette.price : Theme.surfaceBorder
                }
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "dollar-coin"
                    size: 18
                    color: Theme.muted
                }
                Label {
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.deposit ? root.deposit.currency : ""
                    font.weight: Font.Bold
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 28
                radius: Theme.radiusXl
                color: ToolsStorePalette.summaryFill
                ColumnLayout {
                    id: summary
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    spacing: Theme.spacingM
                    ToolsStoreDepositAmountRow {
                        Layout.fillWidth: true
                        label: Tr.t("المبلغ المضاف", "Balance added")
                        value: root.deposit ? root.deposit.amountRow : ""
                        tone: ToolsStorePalette.summaryText
                    }
                    ToolsStoreDepositAmountRow {
                        objectName: "feeRow"
                        Layout.fillWidth: true
                        label: root.deposit ? root.deposit.feeLabel : ""
                        value: root.deposit ? root.deposit.feeRow : ""
                        tone: root.deposit && root.deposit.hasFee ? ToolsStorePalette.feeCharged : ToolsStorePalette.feeFree
                    }
                    Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(1, 1, 1, 0.14) }
                    ToolsStoreDepositAmountRow {
                        objectName: "totalRow"
                        Layout.fillWidth: true
                        label: Tr.t("الإجمالي", "Total")
                        value: root.deposit ? root.deposit.totalRow : ""
                        tone: ToolsStorePalette.summaryText
                        emphasized: true
                    }
                }
            }
            Label {
                text: Tr.t("اختر طريقة الدفع", "Choose payment method")
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                color: Theme.text
            }
            GridLayout {
                id: tiles
                Layout.fillWidth: true
                columns: width >= 590 ? 2 : 1
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL
                Repeater {
                    model: root.deposit ? root.deposit.providers : []
                    delegate: AbstractButton {
                        id: tile
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: Math.max(82, tileRow.implicitHeight + 20)
                        hoverEnabled: true
                        onClicked: root.deposit.selectedProviderId = tile.modelData.id
                        background: Rectangle {
                            radius: Theme.radiusL
                            color: tile.modelData.selected ? Theme.alpha(ToolsStorePalette.selection, 0.08)
                                                           : tile.hovered ? Theme.hover : Theme.card
                            border.width: tile.modelData.selected ? 1.6 : 1
                            border.color: tile.modelData.selected ? ToolsStorePalette.selection : Theme.surfaceBorder
                        }
                        contentItem: RowLayout {
                            id: tileRow
                            spacing: Theme.spacingL
                            Rectangle {
                                Layout.leftMargin: 12
                                implicitWidth: 18
                                implicitHeight: 18
                                radius: 9
                                color: tile.modelData.selected ? ToolsStorePalette.selection : Theme.transparent
                                border.width: 2
                                border.color: tile.modelData.selected ? ToolsStorePalette.selection : Theme.muted
                                Rectangle {
                                    anchors.centerIn: parent
                                    visible: tile.modelData.selected
                                    width: 6
                                    height: 6
                                    radius: 3
                                    color: Theme.onColour
                                }
                            }
                            ToolsStorePaymentBrand { providerId: tile.modelData.id; brand: tile.modelData.brand }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.rightMargin: 12
                                spacing: Theme.spacingXs
                                Label {
                                    Layout.fillWidth: true
                                    text: tile.modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.Bold
                                    color: Theme.text
                                }
                                ToolsStoreInfoPill {
                                    Layout.maximumWidth: parent.width
                                    label: tile.modelData.feePill
                                    tone: tile.modelData.hasFee ? ToolsStorePalette.warningText : ToolsStorePalette.price
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "tools_store_financial_whatsapp"
                Layout.fillWidth: true
                visible: root.deposit && root.deposit.showsFinance
                implicitHeight: financeColumn.implicitHeight + 28
                radius: Theme.radiusL
                color: Theme.alpha(ToolsStorePalette.price, 0.06)
                border.width: 1
                border.color: Theme.alpha(ToolsStorePalette.price, 0.4)
                ColumnLayout {
                    id: financeColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 14
                    spacing: Theme.spacingS
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("تريد إيداعاً أقل أو استخدام طريقة دفع أخرى؟", "Need a smaller deposit or another payment method?")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("تواصل مع القسم المالي لمساعدتك.", "Contact the finance department for assistance.")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                    AppButton {
                        objectName: "tools_store_financial_whatsapp_button"
                        Layout.fillWidth: true
                        outlined: true
                        tint: ToolsStorePalette.price
                        iconName: "message-circle"
                        text: Tr.t("تواصل مع القسم المالي", "Contact finance")
                        onClicked: root.deposit.contactFinance()
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "depositValidation"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.deposit ? root.deposit.validationMessage : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.bodySmall
                font.weight: Font.Bold
                color: ToolsStorePalette.error
            }
            AppButton {
                objectName: "continueToPay"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                tint: ToolsStorePalette.price
                enabled: root.deposit && root.deposit.canPay
                iconName: "credit-card"
                text: root.deposit ? root.deposit.payLabel : ""
                onClicked: root.deposit.submit()
            }
        }
    }
}
