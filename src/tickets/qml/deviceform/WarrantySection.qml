pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The warranty days from the received day, the end they give, and the conditions.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    objectName: "warrantySection"
    title: Tr.t("نظام الضمان", "Warranty")
    iconName: "shield-check"
    SwitchRow {
        objectName: "warrantyRow"
        title: Tr.t("تفعيل ضمان لهذا الجهاز", "Enable warranty")
        hint: Tr.t("يمكنك متابعة حالة الضمان تلقائياً بعد التسليم", "Track warranty status automatically after delivery")
        checked: section.deviceForm.warranty.warrantyEnabled
        onToggled: (on) => section.deviceForm.warranty.warrantyEnabled = on
    }
    RowLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.warranty.warrantyEnabled
        spacing: Theme.spacingXl
        FormField {
            objectName: "warrantyDays"
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: Tr.t("عدد أيام الضمان", "Warranty days")
            iconName: "shield"
            inputMethodHints: Qt.ImhDigitsOnly
            text: section.deviceForm.warranty.warrantyDays
            error: section.errors.warrantyDays || ""
            onEdited: (t) => section.deviceForm.warranty.warrantyDays = t
        }
        Rectangle {
            objectName: "warrantyEndBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignBottom
            implicitHeight: 44
            radius: Theme.fieldRadius
            color: Theme.alpha(Theme.accent, 0.08)
            border.width: 1
            border.color: Theme.alpha(Theme.accent, 0.3)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: Theme.spacingM
                AppIcon { name: "calendar"; size: 16; color: Theme.accent }
                Label {
                    textFormat: Text.PlainText
                    objectName: "warrantyEndText"
                    Layout.fillWidth: true
                    text: section.deviceForm.warranty.warrantyEnd
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.DemiBold
                    color: Theme.text
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.warranty.warrantyEnabled
        spacing: Theme.spacingXs
        Label {
            text: Tr.t("شروط/ملاحظات الضمان (اختياري)", "Warranty notes/conditions (optional)")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
        NotesArea {
            objectName: "warrantyNoteInput"
            lines: 2
            text: section.deviceForm.warranty.warrantyNote
            onEdited: (t) => section.deviceForm.warranty.warrantyNote = t
        }
    }
}
