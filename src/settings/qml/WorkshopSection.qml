import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// "Workshop Info": name, phone, short address and store link, applied as typed and stored
// 500 ms after the last edit (the page's state); the tracking page colour; the logo.
SettingsSectionCard {
    id: root
    objectName: "workshopSection"
    required property SettingsPageState form

    component Field: TextField {
        id: field
        property string label
        // The user moved the cursor: a save is scheduled as for an edit.
        signal cursorMoved()
        Layout.fillWidth: true
        placeholderText: field.label
        color: Theme.text
        placeholderTextColor: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        selectByMouse: true
        horizontalAlignment: Text.AlignLeft
        // Refills come with the page's guard up, so only the user's moves count.
        onCursorPositionChanged: if (field.activeFocus) field.cursorMoved()
        Keys.onReturnPressed: nextItemInFocusChain().forceActiveFocus()
        background: Rectangle {
            implicitHeight: 46
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
    }
    component Caption: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    Caption { text: Tr.t("اسم الورشة", "Workshop name") }
    Field {
        objectName: "workshopNameField"
        onCursorMoved: root.form.noteCursorMoved()
        label: Tr.t("اسم الورشة", "Workshop name")
        text: root.form.name
        onTextEdited: root.form.name = text
    }
    Caption { text: Tr.t("رقم الهاتف", "Phone number") }
    Field {
        objectName: "workshopPhoneField"
        onCursorMoved: root.form.noteCursorMoved()
        label: Tr.t("رقم الهاتف", "Phone number")
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: root.form.phone
        onTextEdited: root.form.phone = text
    }
    Caption { text: Tr.t("العنوان المختصر (اختياري)", "Short address (optional)") }
    Field {
        objectName: "workshopAddressField"
        onCursorMoved: root.form.noteCursorMoved()
        label: Tr.t("العنوان المختصر (اختياري)", "Short address (optional)")
        text: root.form.address
        onTextEdited: root.form.address = text
    }
    Caption { text: Tr.t("رابط المتجر", "Store URL") }
    RowLayout {
        Layout.fillWidth: true
        // The address reads left to right in every language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingS
        Text {
            textFormat: Text.PlainText
            objectName: "storeAddressPrefix"
            text: SettingsOps.storeAddressPrefix
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
        }
        Field {
            objectName: "workshopStoreSlugField"
            onCursorMoved: root.form.noteCursorMoved()
            label: Tr.t("رابط المتجر", "Store URL")
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
            text: root.form.storeSlug
            onTextEdited: root.form.storeSlug = text
            Keys.onReturnPressed: focus = false
        }
    }
    Caption { text: Tr.t("اكتب اسماً قصيراً للرابط بدون مسافات.", "Use a short URL name without spaces.") }

    ColorPreferencePicker {
        objectName: "trackingColourPicker"
        Layout.fillWidth: true
        Layout.topMargin: 6
        title: Tr.t("لون صفحة التتبع", "Tracking page color")
        iconName: "link"
        currentColor: SettingsOps.trackingColor
        currentName: SettingsOps.trackingColorName
        swatches: SettingsOps.trackingColorSwatches
        hint: Tr.t("يظهر هذا اللون في رابط تتبع العميل: الهيدر، البحث، الأزرار ومراحل الصيانة.",
                   "This color appears on the customer tracking link: header, search, buttons, and repair steps.")
        onPicked: (value) => Workshop.appearance.updateTrackingPagePrimaryColorValue(value)
        onCustomRequested: colourDialog.open()
    }
    CustomColorDialog {
        id: colourDialog
        objectName: "trackingColourDialog"
        parent: Overlay.overlay
        title: Tr.t("لون صفحة التتبع", "Tracking page color")
        initialColor: SettingsOps.trackingColor
        onApplied: (argb) => Workshop.appearance.updateTrackingPagePrimaryColorValue(argb)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: Theme.spacingXxl
        Rectangle {
            objectName: "workshopLogoThumbnail"
            implicitWidth: 62
            implicitHeight: 62
            radius: Theme.radiusXl
            color: Theme.fieldFill
            border.width: 1
            border.color: Theme.surfaceBorder
            clip: true
            Image {
                id: logoImage
                anchors.fill: parent
                anchors.margins: 4
                source: SettingsOps.workshopLogoUrl
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                cache: false
                sourceSize.width: 124
                sourceSize.height: 124
            }
            AppIcon {
                anchors.centerIn: parent
                visible: logoImage.status !== Image.Ready
                name: "image"
                size: 26
                color: Theme.muted
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Text {
                Layout.fillWidth: true
                text: Tr.t("شعار الورشة على الوصل", "Workshop logo on receipt")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
            Caption { text: Tr.t("يتكيف تلقائياً مع المقاس (طولي/عرضي/مربع)", "Auto-fits any shape (portrait/landscape/square)") }
            RowLayout {
                spacing: Theme.spacingM
                AppButton {
                    objectName: "workshopLogoPickButton"
                    text: SettingsOps.hasWorkshopLogo ? Tr.t("تغيير الشعار", "Change logo") : Tr.t("إضافة شعار", "Add logo")
                    iconName: "image"
                    onClicked: logoFiles.open()
                }
                AppButton {
                    objectName: "workshopLogoRemoveButton"
                    outlined: true
                    enabled: SettingsOps.hasWorkshopLogo
                    text: Tr.t("حذف", "Remove")
                    onClicked: SettingsOps.clearWorkshopLogo()
                }
            }
        }
    }
    FileDialog {
        id: logoFiles
        objectName: "workshopLogoFileDialog"
        title: Tr.t("شعار الورشة على الوصل", "Workshop logo on receipt")
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"]
        onAccepted: SettingsOps.updateWorkshopLogo(selectedFile)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: Theme.spacingM
        AppIcon { name: "seal-check"; size: 18; color: Theme.accent }
        Caption { text: Tr.t("تُحفظ بيانات الورشة تلقائيًا وتُطبّق فورًا في التطبيق والوصل", "Workshop info is auto-saved and applied instantly") }
    }
    AppButton {
        id: saveButton
        objectName: "workshopSaveButton"
        Layout.fillWidth: true
        text: Tr.t("حفظ بيانات الورشة", "Save Workshop Info")
        iconName: "check"
        onClicked: {
            saveButton.forceActiveFocus()
            root.form.saveWorkshopInfo()
        }
    }
}
