import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// An installment plan for the balance of a ticket being delivered, previewed live from the
// term, the mode and the interest typed.
TicketDialog {
    id: root
    required property DeviceDetailsState details
    readonly property bool wanted: details.pendingDialog === "installment"

    iconName: "calendar-plus"
    tint: Theme.accentDeep
    heading: Tr.t("تقسيط المتبقي", "Install remaining amount")
    onWantedChanged: wanted ? open() : close()
    onClosed: if (wanted) details.cancelDialog()
    onOpened: term.input.forceActiveFocus()

    Label {
        textFormat: Text.PlainText
        objectName: "installmentRemaining"
        Layout.fillWidth: true
        text: Tr.t("المتبقي", "Remaining") + ": " + root.details.dialogRemainingText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        font.weight: Font.DemiBold
    }
    FormField {
        id: term
        objectName: "installmentTerm"
        label: Tr.t("مدة التقسيط", "Term")
        iconName: "calendar"
        inputMethodHints: Qt.ImhDigitsOnly
        text: root.details.installment.termText
        error: root.details.installment.termError
        onEdited: (t) => root.details.installment.termText = t
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingM
        FormChip {
            objectName: "modeDuration"
            text: Tr.t("بدون فائدة", "No interest")
            selected: root.details.installment.installmentMode === 0
            onClicked: root.details.installment.installmentMode = 0
        }
        FormChip {
            objectName: "modePercent"
            text: Tr.t("فائدة نسبة", "Interest percent")
            selected: root.details.installment.installmentMode === 1
            onClicked: root.details.installment.installmentMode = 1
        }
        FormChip {
            objectName: "modeTotal"
            text: Tr.t("فائدة إجمالية", "Total interest")
            selected: root.details.installment.installmentMode === 2
            onClicked: root.details.installment.installmentMode = 2
        }
        Item { Layout.fillWidth: true }
    }
    FormField {
        objectName: "installmentPercent"
        visible: root.details.installment.installmentMode === 1
        label: Tr.t("نسبة الفائدة %", "Interest percent %")
        iconName: "trending-up"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        text: root.details.installment.percentText
        onEdited: (t) => root.details.installment.percentText = t
    }
    FormField {
        objectName: "installmentTotalInterest"
        visible: root.details.installment.installmentMode === 2
        label: Tr.t("الفائدة الكلية", "Total interest")
        iconName: Theme.moneyIcon
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        money: true
        text: root.details.installment.totalInterestText
        onEdited: (t) => root.details.installment.totalInterestText = t
    }
    Rectangle {
        objectName: "installmentPreview"
        Layout.fillWidth: true
        implicitHeight: preview.implicitHeight + 24
        radius: Theme.radiusXl
        color: Theme.alpha(Theme.accentDeep, Theme.isDark ? 0.14 : 0.06)
        border.width: 1
        border.color: Theme.alpha(Theme.accentDeep, 0.3)
        ColumnLayout {
            id: preview
            anchors.fill: parent
            anchors.margins: 12
            spacing: Theme.spacingXs
            Label {
                Layout.fillWidth: true
                visible: !root.details.installment.hasDraft
                text: Tr.t("أدخل مدة وفائدة صحيحة.", "Enter a valid term and interest.")
                color: Theme.danger
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.details.installment.hasDraft
                       ? [Tr.t("الفائدة", "Interest") + ": " + root.details.installment.previewInterest,
                          Tr.t("إجمالي التقسيط", "Installment total") + ": " + root.details.installment.previewTotal,
                          Tr.t("القسط الشهري", "Monthly payment") + ": " + root.details.installment.previewMonthly]
                       : []
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingL
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "installmentCancel"
            outlined: true
            tint: Theme.textSecondary
            text: Tr.t("إلغاء", "Cancel")
            onClicked: root.close()
        }
        ActionButton {
            objectName: "installmentCreate"
            tint: Theme.accentDeep
            enabled: root.details.installment.hasDraft
            text: Tr.t("إنشاء التقسيط", "Create plan")
            onClicked: root.details.confirmInstallment()
        }
    }
}
