pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings.Directories

// The barcode scanner section: connection mode, the optional name (stored 450 ms after the
// last keystroke), the cashier's auto-focus, the system's Bluetooth settings, and a test
// field whose Enter ends a scan and records it.
ColumnLayout {
    id: root
    objectName: "barcodeScannerSection"
    property ScannerSectionState form: ScannerSectionState { operations: ScannerOps }

    spacing: Theme.gapLarge
    // A pending name is stored when the sheet closes.
    Component.onDestruction: root.form.flush()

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
    component Segment: AbstractButton {
        id: segment
        property bool selected: false
        Layout.fillWidth: true
        implicitHeight: 40
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            radius: Theme.radiusL
            color: segment.selected ? Theme.accent : "transparent"
            border.width: segment.activeFocus ? 2 : 0
            border.color: Theme.titleText
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: segment.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
            color: segment.selected ? Theme.onColour : Theme.text
        }
        Keys.onReturnPressed: segment.clicked()
    }

    Connections {
        target: root.form
        function onNameFieldRefilled() {
            nameField.text = root.form.nameFieldText;
            nameField.cursorPosition = nameField.text.length;
        }
        function onTestFieldCleared() { testField.text = ""; }
        function onTestFieldFocusRequested() { testField.forceActiveFocus(); }
    }

    Heading { text: Tr.t("طريقة الاتصال", "Connection mode") }
    Rectangle {
        objectName: "scannerModeSwitch"
        Layout.fillWidth: true
        implicitHeight: modeRow.implicitHeight + 8
        radius: Theme.radiusXxl
        color: Theme.fieldFill
        border.width: 1
        border.color: Theme.surfaceBorder
        RowLayout {
            id: modeRow
            x: 4
            y: 4
            width: parent.width - 8
            spacing: Theme.spacingXs
            Segment {
                objectName: "usbModeSegment"
                text: "USB HID"
                selected: !ScannerOps.desktopBarcodeScannerUsesBluetooth
                onClicked: ScannerOps.updateDesktopBarcodeScannerMode("usb_hid")
            }
            Segment {
                objectName: "bluetoothModeSegment"
                text: Tr.t("بلوتوث HID", "Bluetooth HID")
                selected: ScannerOps.desktopBarcodeScannerUsesBluetooth
                onClicked: ScannerOps.updateDesktopBarcodeScannerMode("bluetooth_hid")
            }
        }
    }

    Hint { text: Tr.t("اسم القارئ (اختياري)", "Scanner name (optional)") }
    DirectoryField {
        id: nameField
        objectName: "scannerNameField"
        iconName: "tag"
        placeholderText: Tr.t("مثال: قارئ الكاشير", "Example: Cashier scanner")
        text: root.form.nameFieldText
        onTextEdited: root.form.nameEdited(nameField.text)
        onAccepted: root.form.flush()
    }

    SwitchRow {
        objectName: "scannerAutoFocusRow"
        Layout.fillWidth: true
        iconName: "keyboard"
        title: Tr.t("تركيز تلقائي على حقل الباركود في الكاشير", "Auto-focus barcode field in cashier")
        hint: Tr.t("يفيد عندما يكون القارئ مخصصاً للكاشير طوال الوقت.", "Useful when the scanner is dedicated to cashier use.")
        checked: Workshop.settings.scanner.desktopBarcodeScannerAutoFocus
        onToggled: (on) => ScannerOps.updateDesktopBarcodeScannerAutoFocus(on)
    }

    Flow {
        Layout.fillWidth: true
        spacing: Theme.spacingL
        AppButton {
            objectName: "openBluetoothSettingsButton"
            outlined: true
            iconName: "bluetooth"
            text: Tr.t("فتح إعدادات Bluetooth", "Open Bluetooth settings")
            onClicked: ScannerOps.openDesktopBarcodeScannerSystemSettings()
            Keys.onReturnPressed: ScannerOps.openDesktopBarcodeScannerSystemSettings()
        }
        AppButton {
            objectName: "focusTestFieldButton"
            outlined: true
            iconName: "search-check"
            text: Tr.t("تفعيل حقل الاختبار", "Focus test field")
            onClicked: testField.forceActiveFocus()
            Keys.onReturnPressed: testField.forceActiveFocus()
        }
    }

    Hint { text: Tr.t("اختبار قراءة الباركود", "Barcode scan test") }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingM
        DirectoryField {
            id: testField
            objectName: "scannerTestField"
            iconName: "barcode"
            placeholderText: Tr.t("اضغط هنا ثم اقرأ باركوداً بالقارئ", "Click here, then scan a barcode")
            // Codes read left to right in every language.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: Text.AlignLeft
            // A scanner that sends a tab after the code keeps the focus here for its Enter.
            Keys.onTabPressed: (event) => { event.accepted = true; }
            onAccepted: root.form.submitTest(testField.text)
        }
        PillIconButton {
            objectName: "submitTestButton"
            iconName: "undo"
            tooltip: Tr.t("اختبار", "Test")
            onClicked: root.form.submitTest(testField.text)
            Keys.onReturnPressed: root.form.submitTest(testField.text)
        }
    }

    Rectangle {
        objectName: "lastTestBox"
        visible: root.form.hasLastTest
        Layout.fillWidth: true
        implicitHeight: lastTest.implicitHeight + 28
        radius: Theme.cardRadius - 8
        color: Theme.alpha(Theme.accent, 0.08)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.3)
        ColumnLayout {
            id: lastTest
            x: 14
            y: 14
            width: parent.width - 28
            spacing: Theme.spacingXs
            Hint { text: Tr.t("آخر اختبار ناجح", "Last successful test") }
            Text {
                textFormat: Text.PlainText
                objectName: "lastTestCode"
                Layout.fillWidth: true
                text: root.form.lastTestCode
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
                elide: Text.ElideRight
            }
            Hint {
                objectName: "lastTestTime"
                visible: root.form.lastTestTime.length > 0
                text: root.form.lastTestTime
            }
        }
    }

    Hint {
        text: Tr.t("قارئات USB وBluetooth تعمل غالباً كلوحة مفاتيح. اربط القارئ من إعدادات النظام، ثم استخدم حقل الاختبار للتأكد أن القراءة تصل وتنتهي بزر Enter.",
                   "USB and Bluetooth scanners usually work as a keyboard. Pair the scanner in system settings, then use the test field to confirm scans arrive and finish with Enter.")
    }
}
