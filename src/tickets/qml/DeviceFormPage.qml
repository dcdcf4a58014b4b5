pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inventory.Pickers
import Korvanta.Promotions.Engine
import Korvanta.Tickets

// Taking in or editing a repair ticket. Everything the form knows and decides lives in
// DeviceFormState and its sections; the page stacks the section cards (deviceform/), holds the
// dialogs and sheets they open, and moves the keyboard focus.
AppPage {
    id: root
    objectName: "deviceFormPage"
    property double deviceId: 0

    // The shell's frame mirrors too; the page does it itself so that it reads right to left
    // wherever it is shown.
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    DeviceFormState {
        id: form
        objectName: "deviceForm"
        operations: TicketOps
        onCloseRequested: root.close()
        onRefused: firstError.reveal()
        onTrackingLinkOffered: (link, savedId) => {
            trackingDialog.link = link;
            trackingDialog.deviceId = savedId;
            trackingDialog.open();
        }
    }
    Component.onCompleted: {
        form.load(root.deviceId);
        customerSection.focusFirstField();
    }

    FirstErrorFocus {
        id: firstError
        scrollView: scroll
        content: column
    }

    // A dialog or sheet of the form is open: the form's own keys wait for it.
    readonly property bool dialogOpen: trackingDialog.visible || partsPicker.visible || datePicker.visible
                                       || customerSheet.visible || technicianSheet.visible || patternDialog.visible
                                       || photoViewer.visible || photoFiles.visible

    Shortcut {
        sequence: "Escape"
        enabled: !root.dialogOpen
        onActivated: root.close()
    }
    // Ctrl+S saves as "Save Device" does, from any field of the form.
    Shortcut {
        objectName: "saveShortcut"
        sequence: "Ctrl+S"
        enabled: root.visible && !root.dialogOpen && saveFooter.canSave
        onActivated: form.submit(false)
    }

    header: Rectangle {
        implicitHeight: 64
        color: Theme.isDark ? Theme.backgroundTop : Theme.card
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            spacing: Theme.spacingXl
            PillIconButton {
                objectName: "backButton"
                iconName: root.LayoutMirroring.enabled ? "chevron-right" : "chevron-left"
                tooltip: Tr.t("رجوع", "Back")
                onClicked: root.close()
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: form.isEdit ? Tr.t("تعديل جهاز", "Edit Device") : Tr.t("إضافة جهاز جديد", "Add New Device")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Bold
                color: Theme.titleText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    ScrollView {
        id: scroll
        objectName: "formScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(scroll.availableWidth - 36, 1420)
            x: (scroll.availableWidth - width) / 2
            spacing: Theme.spacingXxl

            Item { implicitHeight: 4 }

            FormOverviewStrip {}

            CustomerSection {
                id: customerSection
                deviceForm: form
                onCustomerPickRequested: customerSheet.openOnWorkshopCustomers()
            }
            DeviceSection { deviceForm: form }
            AttachmentsSection { deviceForm: form }
            FinancialSection {
                deviceForm: form
                onPartsPickRequested: (ids) => partsPicker.openWith(ids)
            }
            DatesSection {
                deviceForm: form
                onDayPickRequested: (target, day) => {
                    datePicker.target = target;
                    datePicker.openOn(day);
                }
            }
            WarrantySection { deviceForm: form }
            TechnicianSection {
                deviceForm: form
                onTechnicianPickRequested: (profiles) => technicianSheet.openWith(profiles)
            }
            LockSection {
                deviceForm: form
                onPatternDrawRequested: (code) => patternDialog.openWith(code)
            }
            PhotosSection {
                deviceForm: form
                onPhotoFilesRequested: photoFiles.open()
                onPhotoShowRequested: (source) => photoViewer.show(source)
            }

            Item { implicitHeight: 4 }

            SaveFooter {
                id: saveFooter
                deviceForm: form
            }

            Item { implicitHeight: 42 }
        }
    }

    InventoryPartsPicker {
        id: partsPicker
        objectName: "partsPicker"
        onPicked: (ids) => form.parts.applyInventoryPartSelections(ids)
    }

    CustomerPickerSheet {
        id: customerSheet
        onPicked: (name, phone) => form.customer.applyPickedCustomer(name, phone)
    }

    TechnicianPickerSheet {
        id: technicianSheet
        onPicked: (name, phone) => form.technician.applyPickedTechnician(name, phone)
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        // Which tile opened it: "created" or "expected".
        property string target
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Workshop.settings.regional.isArabicLanguage
        onPicked: (year, month, day) => {
            if (target === "created")
                form.dates.pickCreatedDay(year, month, day);
            else
                form.dates.pickExpectedDay(year, month, day);
        }
    }

    PatternLockDialog {
        id: patternDialog
        onSaved: (text) => form.lock.deviceLockCode = text
    }

    PhotoViewer {
        id: photoViewer
    }

    FileDialog {
        id: photoFiles
        objectName: "photoFileDialog"
        title: Tr.t("رفع صور من الملفات", "Upload from files")
        fileMode: FileDialog.OpenFiles
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.heic)"]
        onAccepted: form.photos.addPickedImageUrls(selectedFiles)
    }

    TrackingLinkDialog {
        id: trackingDialog
        objectName: "trackingDialog"
        onCopyRequested: TicketOps.copyTrackingLinkForDevice(trackingDialog.deviceId)
        onClosed: root.close()
    }
}
