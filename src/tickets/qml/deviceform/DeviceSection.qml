pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The device, its fault, its status and whether it powered on when it came in.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    objectName: "deviceSection"
    title: Tr.t("بيانات الجهاز", "Device Info")
    iconName: "smartphone"
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXl
        FormField {
            objectName: "deviceModel"
            Layout.preferredWidth: 2
            label: Tr.t("نوع الجهاز", "Device model")
            iconName: "smartphone"
            text: section.deviceForm.intake.deviceModel
            error: section.errors.deviceModel || ""
            onEdited: (t) => section.deviceForm.intake.deviceModel = t
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingXs
            Label {
                text: Tr.t("الحالة", "Status")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.DemiBold
                color: Theme.textSecondary
            }
            AppComboBox {
                id: statusBox
                objectName: "statusBox"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                model: [Tr.t("قيد الفحص", "Diagnosing"), Tr.t("قيد التصليح", "Repairing"), Tr.t("جاهز", "Ready"),
                        Tr.t("تم التسليم", "Delivered"), Tr.t("لم يصلح", "Not repaired")]
                currentIndex: section.deviceForm.intake.status >= 0 && section.deviceForm.intake.status <= 4 ? section.deviceForm.intake.status : -1
                onActivated: (i) => section.deviceForm.intake.status = i
                Keys.onReturnPressed: issueField.input.forceActiveFocus(Qt.TabFocusReason)
                background: Rectangle {
                    implicitHeight: 44
                    radius: Theme.fieldRadius
                    color: Theme.fieldFill
                    border.width: statusBox.activeFocus ? 2 : 1
                    border.color: statusBox.activeFocus ? Theme.accent : Theme.surfaceBorder
                }
            }
        }
    }
    FormField {
        id: issueField
        objectName: "issue"
        label: Tr.t("العطل", "Issue")
        iconName: "wrench"
        text: section.deviceForm.intake.issue
        error: section.errors.issue || ""
        onEdited: (t) => section.deviceForm.intake.issue = t
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: powerBox.implicitHeight + 24
        radius: Theme.radiusXl
        color: Theme.raised
        border.width: 1
        border.color: Theme.surfaceBorder
        ColumnLayout {
            id: powerBox
            anchors.fill: parent
            anchors.margins: 12
            spacing: Theme.spacingL
            Label {
                text: Tr.t("حالة الهاتف قبل الاستلام", "Phone state before intake")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
            }
            RowLayout {
                spacing: Theme.spacingL
                FormChip {
                    objectName: "powerWorkingChip"
                    text: Tr.t("يعمل", "Working")
                    tint: Theme.success
                    selected: section.deviceForm.intake.intakePowerState === 1
                    onClicked: section.deviceForm.intake.intakePowerState = 1
                }
                FormChip {
                    objectName: "powerNotWorkingChip"
                    text: Tr.t("لا يعمل", "Not Working")
                    tint: Theme.danger
                    selected: section.deviceForm.intake.intakePowerState === 0
                    onClicked: section.deviceForm.intake.intakePowerState = 0
                }
            }
        }
    }
}
