pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Promotions.Engine
import Korvanta.Tickets

// The amounts of the repair, the coupon the customer holds, the part and the profit it leaves.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // The state's maps, held untyped so that their keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    readonly property var offer: deviceForm.coupon.couponOffer
    readonly property var discount: deviceForm.coupon.discountSummary
    signal partsPickRequested(var ids)
    objectName: "financialSection"
    title: Tr.t("المالية", "Financials")
    iconName: "wallet"
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXl
        FormField {
            objectName: "estimatedCost"
            Layout.preferredWidth: 1
            label: Tr.t("التكلفة المتوقعة", "Estimated cost")
            iconName: Theme.moneyIcon
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            money: true
            text: section.deviceForm.pricing.estimatedCost
            error: section.errors.estimatedCost || ""
            onEdited: (t) => section.deviceForm.pricing.estimatedCost = t
        }
        FormField {
            objectName: "paid"
            Layout.preferredWidth: 1
            label: Tr.t("العربون", "Deposit")
            iconName: "hand-coins"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            money: true
            text: section.deviceForm.pricing.paid
            error: section.errors.paid || ""
            onEdited: (t) => section.deviceForm.pricing.paid = t
        }
    }
    EligibleDiscountBanner {
        objectName: "couponBanner"
        visible: section.offer.title !== undefined
        offer: section.deviceForm.coupon.couponOffer
        onApplyRequested: section.deviceForm.coupon.applyDiscountCouponOffer()
        onSkipRequested: section.deviceForm.coupon.ignoreDiscountCouponOffer()
    }
    GridLayout {
        Layout.fillWidth: true
        visible: !!section.discount.visible && !!section.offer.applied
        columns: 2
        columnSpacing: Theme.spacingXl
        rowSpacing: Theme.spacingXs
        Label { text: Tr.t("قبل الخصم", "Before discount"); color: Theme.textSecondary }
        Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: section.discount.subtotalText || ""; color: Theme.text }
        Label { text: Tr.t("الخصم المطبق", "Applied discount"); color: Theme.textSecondary }
        Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: section.discount.discountText || ""; color: Theme.text }
        Label { text: Tr.t("الإجمالي بعد الخصم", "Total after discount"); color: Theme.textSecondary; font.weight: Font.Bold }
        Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: section.discount.totalText || ""; color: Theme.accent; font.weight: Font.Bold }
    }
    PartCostBox {
        deviceForm: section.deviceForm
        onPartsPickRequested: (ids) => section.partsPickRequested(ids)
    }
    ProfitPreview {
        deviceForm: section.deviceForm
    }
}
