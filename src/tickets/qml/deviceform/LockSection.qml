pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// How the device is locked: a pattern drawn in the dialog the page holds, or a passcode.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    signal patternDrawRequested(string code)
    objectName: "lockSection"
    title: Tr.t("قفل الجهاز", "Device Lock")
    iconName: "lock"
    SwitchRow {
        objectName: "lockRow"
        title: Tr.t("تفعيل معلومات قفل الجهاز", "Enable device lock info")
        hint: Tr.t("اختياري: إذا كان الجهاز عليه نقش أو رمز مرور", "Optional: if device has pattern or passcode")
        checked: section.deviceForm.lock.deviceLockEnabled
        onToggled: (on) => section.deviceForm.lock.deviceLockEnabled = on
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: section.deviceForm.lock.deviceLockEnabled
        spacing: Theme.spacingXs
        Label {
            text: Tr.t("نوع القفل", "Lock type")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
        AppComboBox {
            id: lockTypeBox
            objectName: "lockTypeBox"
            // Read by the first-error focus, as a field's error is.
            readonly property string error: section.errors.selectedLockType || ""
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            model: [Tr.t("نقش", "Pattern"), Tr.t("رمز مرور", "Passcode")]
            currentIndex: section.deviceForm.lock.selectedLockType === 1 ? 0 : section.deviceForm.lock.selectedLockType === 2 ? 1 : -1
            displayText: currentIndex < 0 ? "" : currentText
            onActivated: (i) => section.deviceForm.lock.selectedLockType = i + 1
            background: Rectangle {
                implicitHeight: 44
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: lockTypeBox.activeFocus ? 2 : 1
                border.color: (section.errors.selectedLockType || "").length > 0 ? Theme.alert
                              : lockTypeBox.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: (section.errors.selectedLockType || "").length > 0
            text: section.errors.selectedLockType || ""
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            color: Theme.alert
            horizontalAlignment: Text.AlignLeft
        }
    }
    AppButton {
        objectName: "drawPatternButton"
        Layout.fillWidth: true
        visible: section.deviceForm.lock.deviceLockEnabled && section.deviceForm.lock.selectedLockType === 1
        outlined: true
        iconName: "grid-pattern"
        text: Tr.t("رسم النقش", "Draw pattern")
        focusPolicy: Qt.StrongFocus
        onClicked: section.patternDrawRequested(section.deviceForm.lock.deviceLockCode)
    }
    Rectangle {
        objectName: "currentPatternBox"
        Layout.fillWidth: true
        visible: section.deviceForm.lock.deviceLockEnabled && section.deviceForm.lock.selectedLockType === 1
        implicitHeight: 44
        radius: Theme.fieldRadius
        color: Theme.raised
        border.width: 1
        border.color: Theme.surfaceBorder
        Label {
            textFormat: Text.PlainText
            objectName: "currentPatternText"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: section.deviceForm.lock.currentPatternText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.DemiBold
            color: section.deviceForm.lock.deviceLockCode.trim().length > 0 ? Theme.text : Theme.muted
            elide: Text.ElideRight
        }
    }
    FormField {
        objectName: "passcode"
        visible: section.deviceForm.lock.deviceLockEnabled && section.deviceForm.lock.selectedLockType !== 1
        label: Tr.t("رمز المرور", "Passcode")
        iconName: "lock"
        text: section.deviceForm.lock.deviceLockCode
        error: section.errors.deviceLockCode || ""
        onEdited: (t) => section.deviceForm.lock.deviceLockCode = t
    }
}
