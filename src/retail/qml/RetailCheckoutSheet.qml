import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail
import Korvanta.Promotions.Engine

// The checkout of the quick cashier: customer, discount or coupon, paid now, the summary and
// "Confirm sale" (F9). Every value lives in the cashier's state, so closing the sheet (Esc,
// the close button, a click outside) keeps what was typed for the next opening.
Popup {
    id: root
    objectName: "checkoutSheet"
    required property RetailCashierState cashier
    signal pickCustomerRequested()

    parent: Overlay.overlay
    x: ((parent ? parent.width : 800) - width) / 2
    y: (parent ? parent.height : 600) - height
    width: Math.min(720, (parent ? parent.width : 800) - 24)
    // The fields scroll; "Confirm sale" stays in view under them however short the window.
    height: Math.min(content.implicitHeight + 40 + confirmBar.implicitHeight, (parent ? parent.height : 600) * 0.92)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.family: Theme.fontFamily
    Overlay.modal: Rectangle { color: Theme.scrim }
    // After the popup has taken the focus for itself.
    onOpened: focusTimer.restart()
    Timer { id: focusTimer; interval: 0; onTriggered: nameField.input.forceActiveFocus() }

    function confirm() {
        if (root.cashier.saving)
            return;
        if (root.cashier.confirmCheckout())
            root.close();
    }

    Shortcut {
        sequence: "F9"
        enabled: root.opened && !root.cashier.saving
        onActivated: root.confirm()
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -24
            radius: 24
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true

        Flickable {
            id: fields
            objectName: "checkoutFields"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: content.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: 20
                y: 10
                width: parent.width - 40
                spacing: Theme.spacingXxl

                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    Rectangle {
                        Layout.preferredWidth: 38
                        Layout.preferredHeight: 38
                        radius: Theme.radiusL
                        color: Theme.alpha(Theme.accent, 0.12)
                        AppIcon { anchors.centerIn: parent; name: "user"; size: 19; color: Theme.accent }
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("معلومات العميل والخصم", "Customer info & discount")
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                    }
                    PillIconButton {
                        objectName: "checkoutCloseButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        focusPolicy: Qt.NoFocus
                        tooltip: Tr.t("إغلاق", "Close") + " (Esc)"
                        onClicked: root.close()
                    }
                }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 14
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingL
                        AppButton {
                            objectName: "registeredCustomerButton"
                            Layout.fillWidth: true
                            outlined: true
                            iconName: "users"
                            focusPolicy: Qt.NoFocus
                            text: Tr.t("عميل مسجل", "Registered customer")
                            onClicked: {
                                if (root.cashier.checkout.canPickCustomer())
                                    root.pickCustomerRequested();
                            }
                        }
                        CashierField {
                            id: nameField
                            objectName: "customerNameField"
                            Layout.fillWidth: true
                            label: Tr.t("اسم العميل (اختياري)", "Customer name (optional)")
                            iconName: "user"
                            text: root.cashier.checkout.customerName
                            onEdited: (text) => root.cashier.checkout.customerName = text
                        }
                        CashierField {
                            objectName: "customerPhoneField"
                            Layout.fillWidth: true
                            label: Tr.t("رقم العميل (اختياري)", "Customer phone (optional)")
                            iconName: "smartphone"
                            input.inputMethodHints: Qt.ImhDialableCharactersOnly
                            text: root.cashier.checkout.customerPhone
                            onEdited: (text) => root.cashier.checkout.customerPhone = text
                        }
                    }
                }

                EligibleDiscountBanner {
                    objectName: "couponBanner"
                    Layout.fillWidth: true
                    visible: root.cashier.checkout.hasCouponOffer
                    offer: root.cashier.checkout.couponOffer
                    onApplyRequested: root.cashier.checkout.applyCouponOffer()
                    onSkipRequested: root.cashier.checkout.ignoreCouponOffer()
                }
                // Kept for the coupon engine's own banner extensions.
                Item { id: couponBannerSlot; objectName: "couponBannerSlot"; Layout.fillWidth: true; implicitHeight: childrenRect.height }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 14
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingL
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("نوع الخصم", "Discount type")
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.DemiBold
                            color: Theme.textSecondary
                        }
                        CashierSegments {
                            objectName: "discountModeSwitch"
                            Layout.fillWidth: true
                            implicitHeight: 42
                            segments: [{title: Tr.t("ثابت", "Fixed"), icon: "dollar-coin", count: -1},
                                       {title: Tr.t("نسبة %", "Percent %"), icon: "ticket-percent", count: -1}]
                            currentIndex: root.cashier.checkout.percentMode ? 1 : 0
                            onChosen: (index) => root.cashier.checkout.percentMode = index === 1
                        }
                        CashierField {
                            objectName: "discountField"
                            Layout.fillWidth: true
                            label: root.cashier.checkout.percentMode ? Tr.t("قيمة الخصم (%)", "Discount value (%)") : Tr.t("قيمة الخصم", "Discount value")
                            iconName: root.cashier.checkout.percentMode ? "ticket-percent" : "dollar-coin"
                            input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                            text: root.cashier.checkout.discountInput
                            money: true
                            onEdited: (text) => root.cashier.checkout.discountInput = text
                        }
                        CashierField {
                            objectName: "notesField"
                            Layout.fillWidth: true
                            label: Tr.t("ملاحظات (اختياري)", "Notes (optional)")
                            iconName: "file-text"
                            text: root.cashier.checkout.notes
                            onEdited: (text) => root.cashier.checkout.notes = text
                        }
                        CashierField {
                            objectName: "paidField"
                            Layout.fillWidth: true
                            label: Tr.t("المدفوع الآن", "Paid now")
                            hint: Tr.t("اتركه فارغاً إذا تم الدفع بالكامل", "Leave empty if fully paid")
                            iconName: "wallet"
                            input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                            text: root.cashier.checkout.paidInput
                            money: true
                            onEdited: (text) => root.cashier.checkout.paidInput = text
                        }
                    }
                }

                SoftCard {
                    objectName: "checkoutSummary"
                    Layout.fillWidth: true
                    padding: 14
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingM
                        QuickSummaryRow { Layout.fillWidth: true; label: Tr.t("الإجمالي قبل الخصم", "Subtotal"); value: root.cashier.figures.subtotalText }
                        QuickSummaryRow { Layout.fillWidth: true; label: root.cashier.figures.discountLabel; value: root.cashier.figures.discountAmountText }
                        QuickSummaryRow {
                            objectName: "finalTotalRow"
                            Layout.fillWidth: true
                            highlighted: true
                            label: Tr.t("الإجمالي النهائي", "Final total")
                            value: root.cashier.figures.cartTotalText
                            valueColor: Theme.accentDeep
                        }
                        QuickSummaryRow { objectName: "paidNowRow"; Layout.fillWidth: true; label: Tr.t("المدفوع الآن", "Paid now"); value: root.cashier.figures.paidNowText }
                        QuickSummaryRow {
                            objectName: "remainingRow"
                            Layout.fillWidth: true
                            label: Tr.t("المتبقي كدين", "Remaining debt")
                            value: root.cashier.figures.remainingText
                            valueColor: root.cashier.figures.hasRemainingDebt ? Theme.alert : Theme.muted
                        }
                        QuickSummaryRow {
                            Layout.fillWidth: true
                            label: Tr.t("الربح", "Profit")
                            value: root.cashier.figures.profitText
                            valueColor: root.cashier.figures.profitNegative ? Theme.alert : Theme.success
                        }
                    }
                }
            }
        }

        Item {
            id: confirmBar
            objectName: "checkoutConfirmBar"
            Layout.fillWidth: true
            implicitHeight: confirmButton.implicitHeight + 24
            Layout.preferredHeight: implicitHeight
            Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.divider }
            AppButton {
                id: confirmButton
                objectName: "confirmSaleButton"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                iconName: "check"
                focusPolicy: Qt.NoFocus
                enabled: !root.cashier.saving
                text: Tr.t("تأكيد البيع", "Confirm sale") + " (F9)"
                onClicked: root.confirm()
            }
        }
    }
}
