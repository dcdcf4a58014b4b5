import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Printing

// The printing section of the settings: sizes, preview, the secondary printer, the document
// colour, the receipt note, then the USB and Bluetooth printers. Everything shown comes from
// the controller through the state, so any change anywhere shows at once.
ColumnLayout {
    id: root
    objectName: "printingSettingsSection"
    property PrintingSettingsState form: PrintingSettingsState { operations: PrinterSettingsOps }

    spacing: Theme.gapLarge

    component Heading: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        color: Theme.titleText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.ExtraBold
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
    component Hint: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        lineHeight: 1.15
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }
    component Card: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 2 * (Theme.gapLarge + 2)
        radius: Theme.cardRadius - 6
        color: Theme.card
        border.color: Theme.surfaceBorder
        ColumnLayout {
            id: inner
            x: Theme.gapLarge + 2
            y: Theme.gapLarge + 2
            width: parent.width - 2 * (Theme.gapLarge + 2)
            spacing: Theme.gap + 6
        }
    }

    // --- sizes and preview ---------------------------------------------------------------
    Card {
        Heading { text: Tr.t("مقاسات الطباعة", "Print sizes") }
        GridLayout {
            Layout.fillWidth: true
            columns: root.width > 640 ? 2 : 1
            columnSpacing: Theme.gapLarge
            rowSpacing: Theme.gap + 4
            PrinterSizeDropDown {
                objectName: "paperSize"
                Layout.fillWidth: true
                label: Tr.t("مقاس الوصل والفاتورة", "Receipt and invoice size")
                options: root.form.paperSizes
                currentIndex: root.form.paperIndex
                onChosen: (value) => PrinterSettingsOps.updatePrinterPaperWidthMm(value)
            }
            PrinterSizeDropDown {
                objectName: "labelSize"
                Layout.fillWidth: true
                label: Tr.t("مقاس ملصقات الصيانة والمواقع", "Repair and location label size")
                options: root.form.labelSizes
                currentIndex: root.form.labelIndex
                onChosen: (value) => PrinterSettingsOps.updatePrinterLabelSize(value)
            }
        }
        Hint {
            text: Tr.t("اختر مقاس الوصل ومقاس الليبل من القوائم حسب الورق أو الرول المثبت في الطابعة. مقاس الليبل يُستخدم لملصق الجهاز ومواقع المنتجات.",
                       "Choose the receipt and label sizes from the menus based on the paper or roll loaded in the printer. The label size is used for device and product-location labels.")
        }
        SwitchRow {
            objectName: "previewRow"
            Layout.fillWidth: true
            iconName: root.form.previewIcon
            title: Tr.t("معاينة قبل الطباعة", "Preview before printing")
            hint: root.form.previewSubtitle
            checked: Workshop.settings.printing.printPreviewBeforePrint
            onToggled: (on) => PrinterSettingsOps.updatePrintPreviewBeforePrint(on)
        }
    }

    // --- the secondary printer -----------------------------------------------------------
    Card {
        SwitchRow {
            objectName: "secondaryRow"
            Layout.fillWidth: true
            iconName: "layers"
            title: Tr.t("تفعيل الطابعة الثانية", "Enable secondary printer")
            hint: Tr.t("عند التفعيل يمكن فصل طابعة الوصل عن طابعة الملصق والطباعة من زر حفظ وطباعة.",
                           "When enabled, receipts and labels can use separate printers from Save & Print.")
            checked: Workshop.settings.printing.secondaryPrinterEnabled
            onToggled: (on) => PrinterSettingsOps.updateSecondaryPrinterEnabled(on)
        }
        Rectangle {
            objectName: "secondaryPanel"
            visible: Workshop.settings.printing.secondaryPrinterEnabled
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 2 * Theme.gapLarge
            radius: Theme.fieldRadius + 6
            color: Theme.alpha(Theme.accent, Theme.isDark ? 0.06 : 0.035)
            border.color: Theme.alpha(Theme.accent, 0.35)
            ColumnLayout {
                id: panel
                x: Theme.gapLarge
                y: Theme.gapLarge
                width: parent.width - 2 * Theme.gapLarge
                spacing: Theme.gap + 4

                Text {
                    Layout.fillWidth: true
                    text: Tr.t("وظيفة الطابعة الثانية", "Secondary printer role")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 44
                    radius: Theme.fieldRadius + 2
                    color: Theme.fieldFill
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 4
                        spacing: Theme.spacingXs
                        Repeater {
                            model: [
                                { role: "labels", text: Tr.t("ملصقات", "Labels"), icon: "tag" },
                                { role: "receipts", text: Tr.t("وصولات", "Receipts"), icon: "file-text" }
                            ]
                            delegate: Rectangle {
                                id: segment
                                required property var modelData
                                readonly property bool active: (modelData.role === "receipts") === root.form.secondaryHandlesReceipts
                                objectName: "roleSegment_" + modelData.role
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                radius: Theme.fieldRadius
                                color: active ? Theme.accent : (segmentArea.containsMouse ? Theme.hover : "transparent")
                                Row {
                                    anchors.centerIn: parent
                                    spacing: Theme.spacingM
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: segment.modelData.icon
                                        size: 16
                                        color: segment.active ? Theme.textOnAccent : Theme.textSecondary
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: segment.modelData.text
                                        color: segment.active ? Theme.textOnAccent : Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodyMedium
                                        font.weight: Font.Bold
                                    }
                                }
                                MouseArea {
                                    id: segmentArea
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: PrinterSettingsOps.updateSecondaryPrinterRole(segment.modelData.role)
                                }
                            }
                        }
                    }
                }
                PrinterSizeDropDown {
                    objectName: "secondaryPaperSize"
                    visible: root.form.secondaryHandlesReceipts
                    Layout.fillWidth: true
                    label: Tr.t("مقاس وصل الطابعة الثانية", "Secondary receipt size")
                    options: root.form.paperSizes
                    currentIndex: root.form.secondaryPaperIndex
                    onChosen: (value) => PrinterSettingsOps.updateSecondaryPrinterPaperWidthMm(value)
                }
                PrinterSizeDropDown {
                    objectName: "secondaryLabelSize"
                    visible: !root.form.secondaryHandlesReceipts
                    Layout.fillWidth: true
                    label: Tr.t("مقاس ملصق الطابعة الثانية", "Secondary label size")
                    options: root.form.labelSizes
                    currentIndex: root.form.secondaryLabelIndex
                    onChosen: (value) => PrinterSettingsOps.updateSecondaryPrinterLabelSize(value)
                }
                Hint { objectName: "secondaryHint"; text: root.form.secondaryHint }
                Divider {}

                Text {
                    Layout.fillWidth: true
                    text: Tr.t("USB للطابعة الثانية", "Secondary USB printer")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.gap
                    AppButton {
                        objectName: "secondaryPickUsbButton"
                        Layout.fillWidth: true
                        iconName: "usb"
                        text: root.form.hasSecondaryDesktopPrinter ? Tr.t("تغيير USB", "Change USB") : Tr.t("اختيار USB", "Pick USB")
                        onClicked: PrinterSettingsOps.discovery.pickSecondaryDesktopPrinter()
                    }
                    AppButton {
                        objectName: "secondaryClearUsbButton"
                        Layout.fillWidth: true
                        outlined: true
                        iconName: "x"
                        text: Tr.t("إلغاء", "Clear")
                        onClicked: PrinterSettingsOps.clearSecondaryDesktopPrinterSelection()
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "secondaryUsbPrinter"
                    visible: root.form.hasSecondaryDesktopPrinter
                    Layout.fillWidth: true
                    text: root.form.secondaryDesktopPrinterText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    wrapMode: Text.WrapAnywhere
                    horizontalAlignment: Text.AlignLeft
                }
                Divider {}

                Text {
                    Layout.fillWidth: true
                    text: Tr.t("بلوتوث للطابعة الثانية", "Secondary Bluetooth printer")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.gap
                    BusyButton {
                        objectName: "secondaryScanButton"
                        Layout.fillWidth: true
                        idleIcon: "bluetooth"
                        idleText: Tr.t("بحث", "Scan")
                        busy: PrinterSettingsOps.discovery.isScanningPrinters
                        onClicked: PrinterSettingsOps.discovery.scanPrinters()
                    }
                    AppButton {
                        objectName: "secondaryClearBluetoothButton"
                        Layout.fillWidth: true
                        outlined: true
                        iconName: "x"
                        text: Tr.t("إلغاء", "Clear")
                        onClicked: PrinterSettingsOps.clearSecondaryPrinterSelection()
                    }
                }
                Repeater {
                    model: root.form.secondaryBluetoothPrinterRows
                    delegate: PrinterChoiceRow {
                        required property var modelData
                        Layout.fillWidth: true
                        iconName: "bluetooth"
                        title: modelData.title
                        subtitle: modelData.subtitle
                        selected: modelData.selected
                        onClicked: PrinterSettingsOps.selectSecondaryPrinter(modelData.address)
                    }
                }
                EmptyState {
                    visible: root.form.secondaryBluetoothPrinterRows.length === 0
                    Layout.fillWidth: true
                    icon: "printer"
                    message: Tr.t("لا توجد طابعات بلوتوث مقترنة.", "No paired Bluetooth printers.")
                }
            }
        }
    }

    // --- the document colour -------------------------------------------------------------
    Card {
        ColorPreferencePicker {
            objectName: "documentColourPicker"
            Layout.fillWidth: true
            title: Tr.t("لون وصل A4/A5", "A4/A5 receipt color")
            currentColor: root.form.documentColour
            currentName: root.form.documentColourName
            swatches: root.form.colourSwatches
            hint: Tr.t("هذا اللون يطبق على تصاميم A4 و A5 فقط ولا يغيّر ألوان البرنامج.",
                       "This color applies only to A4/A5 receipt designs and does not change the app theme.")
            onPicked: (value) => PrinterSettingsOps.updateDocumentReceiptPrimaryColorValue(value)
            onCustomRequested: colourDialog.open()
        }
    }
    CustomColorDialog {
        id: colourDialog
        objectName: "documentColourDialog"
        parent: Overlay.overlay
        title: Tr.t("لون وصل A4/A5", "A4/A5 receipt color")
        initialColor: root.form.documentColour
        onApplied: (argb) => PrinterSettingsOps.updateDocumentReceiptPrimaryColorValue(argb)
    }

    // --- the receipt note ----------------------------------------------------------------
    Card {
        Heading { text: Tr.t("ملاحظة نهاية الوصل", "Receipt footer note") }
        TextArea {
            id: noteField
            objectName: "receiptNoteField"
            Layout.fillWidth: true
            Layout.minimumHeight: 48
            Layout.maximumHeight: 3 * font.pixelSize * 1.6 + topPadding + bottomPadding
            placeholderText: Tr.t("مثال: شكراً لثقتكم بنا", "Example: Thank you for your trust")
            placeholderTextColor: Theme.muted
            wrapMode: TextEdit.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            horizontalAlignment: Text.AlignLeft
            padding: 12
            Component.onCompleted: text = root.form.noteText
            onTextChanged: root.form.noteText = text
            background: Rectangle {
                radius: Theme.fieldRadius + 2
                color: Theme.fieldFill
                border.width: noteField.activeFocus ? 1.2 : 1
                border.color: noteField.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
            Connections {
                target: root.form
                // A note stored elsewhere: shown, the cursor after its last character.
                function onNoteTextChanged() {
                    if (noteField.text !== root.form.noteText) {
                        noteField.text = root.form.noteText
                        noteField.cursorPosition = noteField.length
                    }
                }
            }
        }
        Hint { text: Tr.t("تُطبع هذه الملاحظة تلقائياً في نهاية الوصل.", "This note is automatically printed at the bottom of receipts.") }
    }

    // --- USB printers --------------------------------------------------------------------
    Card {
        Heading { text: Tr.t("طابعات USB (نسخة الكمبيوتر)", "USB Printers (Desktop)") }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gap
            BusyButton {
                objectName: "scanUsbButton"
                Layout.fillWidth: true
                idleIcon: "usb"
                idleText: Tr.t("فحص USB", "Scan USB")
                busy: PrinterSettingsOps.discovery.isScanningDesktopPrinters
                onClicked: PrinterSettingsOps.discovery.scanDesktopPrinters()
            }
            AppButton {
                objectName: "clearUsbButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "x"
                text: Tr.t("إلغاء التحديد", "Clear")
                onClicked: PrinterSettingsOps.clearDesktopPrinterSelection()
            }
        }
        AppButton {
            objectName: "pickFromSystemButton"
            Layout.fillWidth: true
            outlined: true
            iconName: "printer"
            text: Tr.t("اختيار من النظام", "Pick from system")
            onClicked: PrinterSettingsOps.discovery.pickDesktopPrinter()
        }
        Repeater {
            model: root.form.desktopPrinterRows
            delegate: PrinterChoiceRow {
                required property var modelData
                required property int index
                objectName: "usbPrinterRow" + index
                Layout.fillWidth: true
                title: modelData.title
                subtitle: modelData.subtitle
                selected: modelData.selected
                onClicked: PrinterSettingsOps.selectDesktopPrinterAt(index)
            }
        }
        EmptyState {
            objectName: "usbEmptyState"
            visible: root.form.desktopPrinterRows.length === 0
            Layout.fillWidth: true
            icon: "printer"
            message: Tr.t("لا توجد طابعات USB. اضغط فحص USB.", "No USB printers found. Tap Scan USB.")
        }
        Divider {}

        // --- Bluetooth printers ----------------------------------------------------------
        Heading { text: Tr.t("طابعات البلوتوث", "Bluetooth Printers") }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gap
            BusyButton {
                objectName: "scanBluetoothButton"
                Layout.fillWidth: true
                idleIcon: "bluetooth"
                idleText: Tr.t("بحث", "Scan")
                busy: PrinterSettingsOps.discovery.isScanningPrinters
                onClicked: PrinterSettingsOps.discovery.scanPrinters()
            }
            AppButton {
                objectName: "connectBluetoothButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "link"
                text: Tr.t("اتصال", "Connect")
                onClicked: PrinterSettingsOps.discovery.connectMainPrinter()
            }
        }
        AppButton {
            objectName: "testPrintButton"
            Layout.fillWidth: true
            outlined: true
            iconName: "printer"
            text: Tr.t("طباعة تجريبية", "Test Print")
            onClicked: ReceiptPrintOps.startPrintTest()
        }
        Repeater {
            model: root.form.bluetoothPrinterRows
            delegate: PrinterChoiceRow {
                required property var modelData
                Layout.fillWidth: true
                iconName: "bluetooth"
                title: modelData.title
                subtitle: modelData.subtitle
                selected: modelData.selected
                onClicked: PrinterSettingsOps.selectPrinter(modelData.address)
            }
        }
        EmptyState {
            objectName: "bluetoothEmptyState"
            visible: root.form.bluetoothPrinterRows.length === 0
            Layout.fillWidth: true
            icon: "printer"
            message: Tr.t("لا توجد طابعات. اضغط بحث للفحص.", "No printers found. Tap Scan.")
        }
    }
}
