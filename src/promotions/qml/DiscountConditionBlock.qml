import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One source of the eligibility rule (repairs or purchases): its switch row and, while on,
// the criterion and the one number field the criterion asks for. Each text keeps its value
// while the other is shown.
Rectangle {
    id: root
    property string title
    property string hint
    property string iconName
    property bool on: false
    property string criterion: "visits"
    property string visitsText
    property string amountText
    signal switched(bool on)
    signal criterionChosen(string criterion)
    signal visitsEdited(string text)
    signal amountEdited(string text)

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusXxl
    color: root.on ? Theme.alpha(Theme.discountPurple, Theme.isDark ? 0.12 : 0.05) : Theme.transparent
    border.width: root.on ? 1.6 : 1
    border.color: root.on ? Theme.discountPurple : Theme.surfaceBorder

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingL
        SwitchRow {
            objectName: root.objectName.length > 0 ? root.objectName + "Switch" : ""
            Layout.fillWidth: true
            iconName: root.iconName
            title: root.title
            hint: root.hint
            checked: root.on
            onToggled: (on) => root.switched(on)
        }
        DiscountSegmented {
            objectName: root.objectName.length > 0 ? root.objectName + "Criterion" : ""
            Layout.fillWidth: true
            visible: root.on
            options: [{value: "visits", label: Tr.t("المعاملات", "Transactions")},
                      {value: "amount", label: Tr.t("المبلغ", "Amount")}]
            value: root.criterion
            onChosen: (value) => root.criterionChosen(value)
        }
        DiscountField {
            objectName: root.objectName.length > 0 ? root.objectName + "Visits" : ""
            Layout.fillWidth: true
            visible: root.on && root.criterion !== "amount"
            label: Tr.t("عدد المعاملات المطلوب", "Required transactions")
            iconName: "repeat"
            inputHints: Qt.ImhDigitsOnly
            text: root.visitsText
            onEdited: (text) => root.visitsEdited(text)
        }
        DiscountField {
            objectName: root.objectName.length > 0 ? root.objectName + "Amount" : ""
            Layout.fillWidth: true
            visible: root.on && root.criterion === "amount"
            label: Tr.t("المبلغ المطلوب", "Required amount")
            iconName: "banknote"
            inputHints: Qt.ImhFormattedNumbersOnly
            text: root.amountText
            onEdited: (text) => root.amountEdited(text)
        }
    }
}
