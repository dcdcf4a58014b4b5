import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The field delegates read the sheet through the popup's id.
// qmllint disable unqualified

// The order sheet of one service: picture, pills, terms, quantity, one input per field, the
// delivery e-mail and the order button with the total. It opens while the account holds a
// sheet and closing it lets the sheet go.
Popup {
    id: root
    required property ToolsStoreAccount account
    readonly property ToolsStoreOrderSheetState sheet: root.account.orderSheet
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    objectName: "orderSheet"
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(680, windowWidth)
    height: Math.min(windowHeight - 24, content.implicitHeight + 32)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    font.family: Theme.fontFamily
    onSheetChanged: root.sheet ? root.open() : root.close()
    onClosed: if (root.sheet) root.account.closeOrderSheet()

    background: Rectangle {
        radius: 20
        color: Theme.isDark ? ToolsStorePalette.sheetDark : ToolsStorePalette.sheetLight
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: Flickable {
        id: sheetBody
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        clip: true
        ColumnLayout {
            id: content
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            x: 20
            y: 12
            width: parent.width - 40
            spacing: Theme.spacingXl
            visible: root.sheet !== null

            SheetHandle { Layout.alignment: Qt.AlignHCenter }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: width / 2
                visible: root.sheet && root.sheet.imageUrl.length > 0
                radius: Theme.radiusXl
                color: Theme.alpha(ToolsStorePalette.selection, 0.06)
                ToolsStoreNetworkImage {
                    anchors.fill: parent
                    anchors.margins: 14
                    source: root.sheet ? root.sheet.imageUrl : ""
                    fillMode: Image.PreserveAspectFit
                }
            }
            Label {
                objectName: "serviceName"
                Layout.fillWidth: true
                text: root.sheet ? root.sheet.name : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: -8
                text: root.sheet ? root.sheet.groupName : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.bodySmall
                color: Theme.muted
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                ToolsStoreInfoPill { icon: "tag"; label: root.sheet ? root.sheet.priceText : ""; tone: ToolsStorePalette.price }
                ToolsStoreInfoPill {
                    visible: root.sheet && root.sheet.estimatedTime.length > 0
                    icon: "clock"
                    label: root.sheet ? root.sheet.estimatedTime : ""
                    tone: ToolsStorePalette.estimate
                }
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.sheet ? root.sheet.info : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
            ToolsStoreNoticeBox {
                Layout.fillWidth: true
                visible: text.length > 0
                icon: "info"
                tone: ToolsStorePalette.selection
                text: root.sheet ? root.sheet.policyDescription : ""
            }
            ToolsStoreNoticeBox {
                Layout.fillWidth: true
                visible: text.length > 0
                icon: "warning"
                tone: ToolsStorePalette.warning
                textColor: ToolsStorePalette.warningText
                text: root.sheet ? root.sheet.policyWarning : ""
            }
            RowLayout {
                Layout.fillWidth: true
                visible: root.sheet && root.sheet.showsStepper
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("الكمية", "Quantity")
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                    color: Theme.text
                }
                ToolsStoreQuantityStepper {
                    objectName: "quantityStepper"
                    value: root.sheet ? root.sheet.quantity : 1
                    minimum: root.sheet ? root.sheet.minQuantity : 1
                    maximum: root.sheet ? root.sheet.maxQuantity : 1
                    onDecreased: root.sheet.decrease()
                    onIncreased: root.sheet.increase()
                }
            }
            Repeater {
                model: root.sheet ? root.sheet.fields : []
                delegate: ColumnLayout {
                    id: fieldBox
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: Theme.spacingXs
                    Label {
                        Layout.fillWidth: true
                        text: fieldBox.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    AppComboBox {
                        Layout.fillWidth: true
                        visible: fieldBox.modelData.options.length > 0
                        enabled: root.sheet ? !root.sheet.submitting : false
                        model: fieldBox.modelData.options
                        currentIndex: -1
                        displayText: currentIndex < 0 ? "" : currentText
                        onActivated: (index) => root.sheet.setFieldValue(fieldBox.modelData.name, fieldBox.modelData.options[index])
                    }
                    TextField {
                        Layout.fillWidth: true
                        visible: fieldBox.modelData.options.length === 0
                        enabled: root.sheet ? !root.sheet.submitting : false
                        maximumLength: fieldBox.modelData.maxLength
                        text: root.sheet ? root.sheet.fieldValue(fieldBox.modelData.name) : ""
                        onTextEdited: root.sheet.setFieldValue(fieldBox.modelData.name, text)
                        color: Theme.text
                        horizontalAlignment: Text.AlignLeft
                        selectByMouse: true
                        background: Rectangle {
                            radius: Theme.radiusM
                            color: Theme.fieldFill
                            border.width: 1
                            border.color: Theme.surfaceBorder
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: fieldBox.modelData.options.length === 0 && fieldBox.modelData.description.length > 0
                        text: fieldBox.modelData.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.labelMedium
                        color: Theme.muted
                    }
                }
            }
            ToolsStoreNoticeBox {
                Layout.fillWidth: true
                visible: root.sheet && root.sheet.deliveryEmail.length > 0
                icon: "send"
                tone: ToolsStorePalette.price
                text: Tr.t("سيصل تأكيد الطلب والنتيجة إلى", "Order confirmation and result will be sent to")
                detail: root.sheet ? root.sheet.deliveryEmail : ""
            }
            RowLayout {
                Layout.fillWidth: true
                visible: root.sheet && root.sheet.checkoutOpen
                spacing: Theme.spacingXs
                CheckBox {
                    id: termsBox
                    objectName: "termsBox"
                    Layout.alignment: Qt.AlignTop
                    enabled: root.sheet && !root.sheet.submitting
                    checked: root.sheet ? root.sheet.termsAccepted : false
                    onToggled: root.sheet.termsAccepted = checked
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    text: Tr.t("أوافق على تنفيذ المنتج الرقمي وأقر بأنه لا يمكن إلغاء الطلب أو استرجاع مبلغه بعد بدء التنفيذ.",
                               "I agree to digital fulfillment and understand that the order cannot be cancelled or refunded after processing starts.")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Theme.bodySmall
                    color: Theme.text
                    TapHandler {
                        enabled: termsBox.enabled
                        onTapped: root.sheet.termsAccepted = !root.sheet.termsAccepted
                    }
                }
            }
            ToolsStoreNoticeBox {
                objectName: "closedNotice"
                Layout.fillWidth: true
                visible: root.sheet && !root.sheet.checkoutOpen
                icon: "warning"
                tone: ToolsStorePalette.warning
                textColor: ToolsStorePalette.warningText
                text: root.sheet ? root.sheet.closedNotice : ""
            }
            ToolsStoreNoticeBox {
                objectName: "inFlightNotice"
                Layout.fillWidth: true
                visible: text.length > 0
                icon: "send"
                tone: ToolsStorePalette.selection
                text: root.sheet ? root.sheet.inFlightNotice : ""
            }
            Label {
                textFormat: Text.PlainText
                objectName: "orderError"
                // A refusal stands just above the button: the sheet scrolls down to it.
                onTextChanged: if (text.length > 0) sheetBody.contentY = Math.max(0, sheetBody.contentHeight - sheetBody.height)
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.sheet ? root.sheet.errorMessage : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.bodySmall
                font.weight: Font.Bold
                color: ToolsStorePalette.error
            }
            AppButton {
                objectName: "placeOrderButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                tint: ToolsStorePalette.selection
                enabled: root.sheet && root.sheet.canPlace
                iconName: root.sheet && root.sheet.submitting ? "" : "cart-plus"
                text: root.sheet ? root.sheet.buttonLabel : ""
                onClicked: root.sheet.placeOrder()
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    visible: root.sheet && root.sheet.submitting
                    size: 18
                    color: Theme.onColour
                }
            }
        }
    }
}
