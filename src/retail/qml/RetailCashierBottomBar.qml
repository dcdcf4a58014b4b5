import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Retail

// The cashier's bottom bar: the cart's total and "Complete sale" (F9), which stays out of
// reach while the cart is empty or a sale is being saved.
Rectangle {
    id: bar
    required property RetailCashierState cashier
    property real sideMargin: 18
    signal completeRequested()

    color: Theme.card
    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.sideMargin
        anchors.rightMargin: bar.sideMargin
        spacing: Theme.spacingXxl
        ColumnLayout {
            spacing: 0
            Label {
                text: Tr.t("الإجمالي", "Total")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "bottomTotal"
                text: bar.cashier.figures.cartTotalText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSmall
                font.weight: Font.Black
                color: Theme.titleText
            }
        }
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "completeSaleButton"
            Layout.preferredWidth: 260
            iconName: "check"
            focusPolicy: Qt.NoFocus
            enabled: !bar.cashier.figures.cartEmpty && !bar.cashier.saving
            text: bar.cashier.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("إتمام البيع", "Complete sale") + " (F9)"
            onClicked: bar.completeRequested()
        }
    }
}
