pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// The two save buttons under the sections.
SoftCard {
    id: footer
    required property DeviceFormState deviceForm
    // Whether a save may start now; the page's Ctrl+S follows it.
    readonly property bool canSave: saveButton.enabled
    objectName: "saveFooter"
    Layout.fillWidth: true
    padding: 16
    contentItem: RowLayout {
        spacing: Theme.spacingXl
        Label {
            Layout.fillWidth: true
            text: Tr.t("تأكد من البيانات ثم اضغط حفظ الجهاز", "Review all fields then save the device")
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        AppButton {
            id: saveAndPrintButton
            objectName: "saveAndPrintButton"
            Layout.preferredWidth: 200
            outlined: true
            focusPolicy: Qt.StrongFocus
            iconName: "printer"
            enabled: !Workshop.status.isBusy && !footer.deviceForm.isPrinting && !footer.deviceForm.isSubmitting
            text: Workshop.status.isBusy ? Tr.t("جارٍ الحفظ...", "Saving...")
                  : footer.deviceForm.isPrinting ? Tr.t("جارٍ الطباعة...", "Printing...")
                  : Workshop.settings.printing.secondaryPrinterEnabled ? Tr.t("حفظ وطباعة الكل", "Save & Print Both")
                  : Tr.t("حفظ وطباعة", "Save & Print")
            onClicked: footer.deviceForm.submit(true)
            Keys.onReturnPressed: footer.deviceForm.submit(true)
            FocusRing { target: saveAndPrintButton }
        }
        AppButton {
            id: saveButton
            objectName: "saveButton"
            Layout.preferredWidth: 200
            focusPolicy: Qt.StrongFocus
            iconName: "badge-check"
            enabled: !Workshop.status.isBusy && !footer.deviceForm.isPrinting && !footer.deviceForm.isSubmitting
            text: Workshop.status.isBusy ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ الجهاز", "Save Device")
            onClicked: footer.deviceForm.submit(false)
            Keys.onReturnPressed: footer.deviceForm.submit(false)
            FocusRing { target: saveButton }
        }
    }
}
