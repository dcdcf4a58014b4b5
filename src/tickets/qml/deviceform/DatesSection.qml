pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The received and expected days, through the date picker the page holds, and the notes.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // Which day to pick ("created" or "expected") and the day the picker opens on.
    signal dayPickRequested(string target, string day)
    objectName: "datesSection"
    title: Tr.t("التواريخ والملاحظات", "Dates & Notes")
    iconName: "calendar"
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXl
        DateTile {
            objectName: "receivedDateTile"
            iconName: "calendar"
            caption: Tr.t("تاريخ الاستلام", "Received date")
            value: section.deviceForm.dates.createdDateText
            onClicked: {
                section.dayPickRequested("created", section.deviceForm.dates.createdPickerDay);
            }
        }
        DateTile {
            objectName: "expectedDateTile"
            iconName: "clock"
            caption: Tr.t("التسليم المتوقع (اختياري)", "Expected delivery (optional)")
            value: section.deviceForm.dates.expectedDateText
            clearable: section.deviceForm.dates.hasExpectedDelivery
            onCleared: section.deviceForm.dates.clearExpectedDelivery()
            onClicked: {
                section.dayPickRequested("expected", section.deviceForm.dates.expectedPickerDay);
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXs
        Label {
            text: Tr.t("ملاحظات", "Notes")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
        NotesArea {
            objectName: "noteInput"
            lines: 3
            text: section.deviceForm.dates.note
            onEdited: (t) => section.deviceForm.dates.note = t
        }
    }
}
