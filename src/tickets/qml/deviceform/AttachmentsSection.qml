pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// What came with the device, one chip per typed word.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    objectName: "attachmentsSection"
    title: Tr.t("مرفقات الجهاز", "Device Attachments")
    iconName: "package"
    SwitchRow {
        objectName: "attachmentsRow"
        title: Tr.t("تفعيل مرفقات الجهاز", "Enable device attachments")
        hint: Tr.t("عند الضغط على المسافة يتم حفظ الكلمة كمرفق", "Press space to save each word as one attachment")
        checked: section.deviceForm.attachments.attachmentsEnabled
        onToggled: (on) => section.deviceForm.attachments.attachmentsEnabled = on
    }
    RowLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.attachments.attachmentsEnabled
        spacing: Theme.spacingM
        FormField {
            id: attachmentField
            objectName: "attachmentInput"
            label: Tr.t("اكتب المرفق ثم مسافة", "Type attachment then space")
            iconName: "plus-circle"
            text: section.deviceForm.attachments.attachmentsInput
            onEdited: (t) => section.deviceForm.attachments.attachmentsInput = t
            onAccepted: (t) => section.deviceForm.attachments.mergeAttachmentsFromInput(t)
        }
        PillIconButton {
            objectName: "attachmentAddButton"
            Layout.alignment: Qt.AlignBottom
            iconName: "plus"
            tooltip: Tr.t("إضافة", "Add")
            onClicked: section.deviceForm.attachments.mergeAttachmentsFromInput(section.deviceForm.attachments.attachmentsInput)
        }
    }
    Flow {
        Layout.fillWidth: true
        visible: section.deviceForm.attachments.attachmentsEnabled && section.deviceForm.attachments.deviceAttachments.length > 0
        spacing: Theme.spacingM
        Repeater {
            model: section.deviceForm.attachments.deviceAttachments
            delegate: Rectangle {
                id: attachmentChip
                required property string modelData
                required property int index
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: 32
                radius: Theme.radiusXxl
                color: Theme.alpha(Theme.accent, 0.12)
                border.width: 1
                border.color: Theme.alpha(Theme.accent, 0.35)
                RowLayout {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: Theme.spacingS
                    Label {
                        textFormat: Text.PlainText
                        text: attachmentChip.modelData
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        color: Theme.text
                    }
                    AbstractButton {
                        id: removeAttachment
                        implicitWidth: 18
                        implicitHeight: 18
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: Tr.t("حذف", "Remove")
                        onClicked: section.deviceForm.attachments.removeAttachmentAt(attachmentChip.index)
                        contentItem: AppIcon { name: "x"; size: 14; color: Theme.textSecondary }
                        background: Rectangle {
                            radius: 9
                            color: Theme.transparent
                            border.width: removeAttachment.visualFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                    }
                }
            }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: section.deviceForm.attachments.attachmentsEnabled && section.deviceForm.attachments.deviceAttachments.length === 0
        text: Tr.t("لا توجد مرفقات حالياً", "No attachments yet")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
        color: Theme.muted
        horizontalAlignment: Text.AlignLeft
    }
}
