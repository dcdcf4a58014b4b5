import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inventory

// Adds a location (locationId 0) or edits one. Closes only when the save was stored; a
// refused save keeps every input for correction.
AppPage {
    id: root
    objectName: "productLocationFormPage"
    property double locationId: 0
    // Pages pushed over the shell read right to left in every language but English.
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    ProductLocationFormState {
        id: form
        objectName: "formState"
        operations: InventoryOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        form.load(root.locationId);
        nameField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function save() {
        root.forceActiveFocus();
        form.save();
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: card
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            width: Math.min(parent.width - 40, 620)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXxxl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.accentDeep, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "map"; size: 22; color: Theme.accentDeep }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: form.isEdit ? Tr.t("تعديل موقع المنتج", "Edit location") : Tr.t("إضافة موقع منتج", "Add product location")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        color: Theme.titleText
                        elide: Text.ElideRight
                    }
                    PillIconButton {
                        objectName: "formCloseButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        Accessible.name: tooltip
                        onClicked: root.close()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
                LocationField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    iconName: "map"
                    placeholderText: Tr.t("اسم الموقع", "Location name")
                    text: form.name
                    error: form.nameError
                    onEdited: (text) => form.name = text
                    onAccepted: codeField.input.forceActiveFocus()
                }
                LocationField {
                    id: codeField
                    objectName: "codeField"
                    Layout.fillWidth: true
                    iconName: "hash"
                    capitals: true
                    placeholderText: Tr.t("كود الموقع مثل A1", "Location code e.g. A1")
                    text: form.code
                    onEdited: (text) => form.code = text
                    onAccepted: descriptionField.forceActiveFocus()
                }
                TextArea {
                    id: descriptionField
                    objectName: "descriptionField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 76
                    Layout.maximumHeight: 130
                    wrapMode: TextEdit.Wrap
                    placeholderText: Tr.t("وصف اختياري", "Optional description")
                    placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                    text: form.description
                    onTextChanged: if (text !== form.description) form.description = text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    color: Theme.text
                    horizontalAlignment: Text.AlignLeft
                    padding: 14
                    KeyNavigation.tab: activeSwitch
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: descriptionField.activeFocus ? 1.6 : 1
                        border.color: descriptionField.activeFocus ? Theme.accent : Theme.surfaceBorder
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("الموقع فعال", "Location is active")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                    Switch {
                        id: activeSwitch
                        objectName: "activeSwitch"
                        checked: form.isActive
                        onToggled: form.isActive = checked
                        Keys.onReturnPressed: { toggle(); toggled(); }
                        Keys.onEnterPressed: { toggle(); toggled(); }
                    }
                }
                AppButton {
                    id: saveButton
                    objectName: "saveLocationButton"
                    Layout.fillWidth: true
                    tint: Theme.accentDeep
                    iconName: "check"
                    enabled: !form.isSaving
                    text: form.isEdit ? Tr.t("حفظ التعديلات", "Save changes") : Tr.t("إضافة الموقع", "Add location")
                    onClicked: root.save()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Spinner {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        visible: form.isSaving
                        size: 18
                        color: Theme.textOnAccent
                    }
                }
            }
        }
    }
}
