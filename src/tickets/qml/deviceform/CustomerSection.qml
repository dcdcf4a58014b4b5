pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// Who brings the device: typed, or a saved customer picked from the sheet the page holds.
FormSection {
    id: section
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var errors: deviceForm.fieldErrors
    signal customerPickRequested()

    // The form opens with the keyboard in the name.
    function focusFirstField() {
        nameField.input.forceActiveFocus();
    }
    objectName: "customerSection"
    title: Tr.t("بيانات العميل", "Customer Info")
    iconName: "users"
    AppButton {
        objectName: "savedCustomerButton"
        Layout.fillWidth: true
        outlined: true
        iconName: "user-plus"
        text: Tr.t("اختيار عميل مسجل", "Choose saved customer")
        enabled: section.deviceForm.customer.hasCustomers
        focusPolicy: Qt.StrongFocus
        onClicked: if (section.deviceForm.customer.canPickCustomer()) section.customerPickRequested()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXl
        FormField {
            id: nameField
            objectName: "customerName"
            Layout.preferredWidth: 1
            label: Tr.t("اسم الزبون", "Customer name")
            iconName: "users"
            text: section.deviceForm.customer.customerName
            error: section.errors.customerName || ""
            onEdited: (t) => section.deviceForm.customer.customerName = t
        }
        FormField {
            objectName: "customerPhone"
            Layout.preferredWidth: 1
            label: Tr.t("رقم الهاتف", "Phone number")
            iconName: "smartphone"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: section.deviceForm.customer.customerPhone
            error: section.errors.customerPhone || ""
            onEdited: (t) => section.deviceForm.customer.customerPhone = t
        }
    }
}
