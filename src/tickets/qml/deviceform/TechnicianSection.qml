pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The technician the repair is scheduled for: chips of the known ones, the sheet, or typed.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    signal technicianPickRequested(var profiles)
    objectName: "technicianSection"
    title: Tr.t("جدولة الفنيين", "Technician Scheduling")
    iconName: "wrench"
    SwitchRow {
        objectName: "technicianRow"
        title: Tr.t("تفعيل الفني لهذا الجهاز", "Enable technician for this device")
        hint: Tr.t("اختياري: يقرأ موعد البدء والمدة من التواريخ والملاحظات العامة",
                   "Optional: start and duration are derived from general dates and notes")
        checked: section.deviceForm.technician.technicianEnabled
        onToggled: (on) => section.deviceForm.technician.technicianEnabled = on
    }
    RowLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.technician.technicianEnabled
        spacing: Theme.spacingXl
        AppButton {
            objectName: "pickTechnicianButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            iconName: "users"
            text: Tr.t("اختيار فني مسجل", "Pick saved technician")
            enabled: section.deviceForm.technician.technicianProfiles.length > 0
            focusPolicy: Qt.StrongFocus
            onClicked: if (section.deviceForm.technician.canPickSavedTechnician()) section.technicianPickRequested(section.deviceForm.technician.technicianProfiles)
        }
        AppButton {
            objectName: "manageTechniciansButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            outlined: true
            iconName: "user-cog"
            text: Tr.t("التحكم في الفنيين", "Manage technicians")
            focusPolicy: Qt.StrongFocus
            onClicked: section.deviceForm.technician.openTechniciansManager()
        }
    }
    Flow {
        Layout.fillWidth: true
        visible: section.deviceForm.technician.technicianEnabled && section.deviceForm.technician.technicianChips.length > 0
        spacing: Theme.spacingM
        Repeater {
            model: section.deviceForm.technician.technicianChips
            delegate: FormChip {
                id: technicianChip
                required property var modelData
                objectName: "technicianChip"
                text: technicianChip.modelData.label
                selected: technicianChip.modelData.chosen
                onClicked: section.deviceForm.technician.applyTechnicianChip(technicianChip.modelData.name, technicianChip.modelData.phone)
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.technician.technicianEnabled
        spacing: Theme.spacingXl
        FormField {
            objectName: "technicianName"
            Layout.preferredWidth: 1
            label: Tr.t("اسم الفني (اختياري)", "Technician name (optional)")
            iconName: "user"
            text: section.deviceForm.technician.technicianName
            onEdited: (t) => section.deviceForm.technician.technicianName = t
        }
        FormField {
            objectName: "technicianPhone"
            Layout.preferredWidth: 1
            label: Tr.t("رقم الفني (اختياري)", "Technician phone (optional)")
            iconName: "smartphone"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: section.deviceForm.technician.technicianPhone
            onEdited: (t) => section.deviceForm.technician.technicianPhone = t
        }
    }
}
