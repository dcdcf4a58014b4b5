import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Promotions

// The pickers build their content in a context of their own and reach the form by id.
// qmllint disable unqualified

// Edits one discount coupon: the customer and code, the discount, the target and validity.
// Closes only when the save was stored; a refused save keeps everything as typed. Esc closes
// it without saving.
AppPage {
    id: root
    objectName: "discountCouponFormPage"
    property double couponId: 0

    CouponFormState {
        id: form
        objectName: "couponForm"
        operations: PromotionOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        form.load(root.couponId);
        codeField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    // The tile whose pickers are open ("starts" or "expires") and the day picked first.
    property string pickingTile
    property var pickedDay: null
    function pickDate(tile) {
        root.pickingTile = tile;
        datePicker.openOn(form.tiles[tile].iso);
    }
    function pickCustomer() {
        if (!form.customer.hasSaved()) {
            Navigator.showSnack(Tr.t("تنبيه", "Notice"), Tr.t("لا يوجد عملاء محفوظون بعد", "No saved customers yet"), false);
            return;
        }
        customerPicker.openOnWorkshopCustomers();
    }
    function save() {
        root.forceActiveFocus();
        form.save();
    }

    component CardTitle: ColumnLayout {
        id: heading
        property string title
        property string subtitle
        Layout.fillWidth: true
        spacing: Theme.spacingXxs
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: heading.title
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Bold
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: heading.subtitle.length > 0
            horizontalAlignment: Text.AlignLeft
            text: heading.subtitle
            wrapMode: Text.Wrap
            color: Theme.figureLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 20
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radiusXl
                color: Theme.alpha(Theme.discountPurple, Theme.isDark ? 0.24 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "ticket-percent"; size: 22; color: Theme.discountPurple }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    objectName: "formHeading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("تعديل كوبون الخصم", "Edit discount coupon")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حدد العميل وقيمة الخصم ومجال الاستخدام القادم.", "Set customer, discount value, and next-use target.")
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                }
            }
            PillIconButton {
                objectName: "closeButton"
                iconName: "x"
                tint: Theme.textSecondary
                tooltip: Tr.t("إغلاق", "Close")
                focusPolicy: Qt.StrongFocus
                onClicked: root.close()
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: cards.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: cards
                x: (scroller.width - width) / 2
                width: Math.min(scroller.width - 40, 760)
                spacing: Theme.spacingXxl

                SoftCard {
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle {
                            title: Tr.t("العميل والرمز", "Customer and code")
                            subtitle: Tr.t("الكوبون مرتبط برقم هاتف العميل للتحقق في الزيارة القادمة.",
                                           "The coupon is tied to the customer phone for next-visit verification.")
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            DiscountField {
                                id: codeField
                                objectName: "codeField"
                                Layout.fillWidth: true
                                label: Tr.t("الرمز", "Code")
                                iconName: "tag"
                                inputHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                                text: form.code
                                onEdited: (text) => form.code = text
                            }
                            AppButton {
                                objectName: "generateCodeButton"
                                Layout.alignment: Qt.AlignBottom
                                outlined: true
                                tint: Theme.discountPurple
                                iconName: "sparkles"
                                text: Tr.t("توليد رمز", "Generate code")
                                focusPolicy: Qt.StrongFocus
                                onClicked: form.generateCode()
                            }
                        }
                        DiscountField {
                            objectName: "titleField"
                            Layout.fillWidth: true
                            label: Tr.t("اسم الخصم", "Discount name")
                            iconName: "ticket-percent"
                            text: form.title
                            onEdited: (text) => form.title = text
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            DiscountField {
                                objectName: "customerNameField"
                                Layout.fillWidth: true
                                label: Tr.t("اسم العميل", "Customer name")
                                iconName: "user"
                                text: form.customer.name
                                onEdited: (text) => form.customer.name = text
                            }
                            AppButton {
                                objectName: "pickCustomerButton"
                                Layout.alignment: Qt.AlignBottom
                                outlined: true
                                tint: Theme.discountPurple
                                iconName: "users"
                                text: Tr.t("اختيار عميل", "Pick customer")
                                focusPolicy: Qt.StrongFocus
                                onClicked: root.pickCustomer()
                            }
                        }
                        DiscountField {
                            objectName: "customerPhoneField"
                            Layout.fillWidth: true
                            label: Tr.t("هاتف العميل", "Customer phone")
                            iconName: "smartphone"
                            inputHints: Qt.ImhDialableCharactersOnly
                            text: form.customer.phone
                            onEdited: (text) => form.customer.phone = text
                        }
                    }
                }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle { title: Tr.t("إعدادات الخصم", "Discount settings") }
                        DiscountSegmented {
                            objectName: "typeSwitch"
                            Layout.fillWidth: true
                            options: [{value: "percent", label: Tr.t("نسبة", "Percent")},
                                      {value: "fixed", label: Tr.t("مبلغ ثابت", "Fixed")}]
                            value: form.discountType
                            onChosen: (value) => form.discountType = value
                        }
                        DiscountField {
                            objectName: "valueField"
                            Layout.fillWidth: true
                            label: form.discountType === "percent" ? Tr.t("قيمة الخصم (%)", "Discount value (%)")
                                                                   : Tr.t("قيمة الخصم", "Discount value")
                            iconName: form.discountType === "percent" ? "ticket-percent" : "banknote"
                            inputHints: Qt.ImhFormattedNumbersOnly
                            text: form.valueText
                            onEdited: (text) => form.valueText = text
                        }
                        DiscountField {
                            objectName: "minimumField"
                            Layout.fillWidth: true
                            label: Tr.t("الحد الأدنى للعملية", "Minimum transaction")
                            iconName: "banknote"
                            inputHints: Qt.ImhFormattedNumbersOnly
                            text: form.minimumText
                            onEdited: (text) => form.minimumText = text
                        }
                        DiscountField {
                            objectName: "usageLimitField"
                            Layout.fillWidth: true
                            label: Tr.t("عدد مرات الاستخدام", "Usage limit")
                            iconName: "repeat"
                            inputHints: Qt.ImhDigitsOnly
                            text: form.usageLimitText
                            onEdited: (text) => form.usageLimitText = text
                        }
                    }
                }

                SoftCard {
                    id: targetCard
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle { title: Tr.t("مجال الاستخدام", "Use target") }
                        DiscountSegmented {
                            objectName: "targetSwitch"
                            Layout.fillWidth: true
                            options: [{value: "both", label: Tr.t("الكل", "Both")},
                                      {value: "maintenance", label: Tr.t("صيانة", "Repair")},
                                      {value: "purchases", label: Tr.t("مشتريات", "Purchases")}]
                            value: form.target
                            onChosen: (value) => form.target = value
                        }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: targetCard.width >= 620 ? 2 : 1
                            columnSpacing: Theme.spacingL
                            rowSpacing: Theme.spacingL
                            DiscountDateTile {
                                objectName: "startsTile"
                                Layout.fillWidth: true
                                label: Tr.t("يبدأ", "Starts")
                                value: form.tiles["starts"] ? form.tiles["starts"].text : ""
                                onClicked: root.pickDate("starts")
                            }
                            DiscountDateTile {
                                objectName: "expiresTile"
                                Layout.fillWidth: true
                                label: Tr.t("ينتهي", "Expires")
                                value: form.tiles["expires"] ? form.tiles["expires"].text : ""
                                onClicked: root.pickDate("expires")
                            }
                        }
                        SwitchRow {
                            objectName: "activeSwitch"
                            Layout.fillWidth: true
                            title: Tr.t("الكوبون فعال", "Coupon active")
                            checked: form.isActive
                            onToggled: (on) => form.isActive = on
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("ملاحظات", "Notes")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.DemiBold
                        }
                        TextArea {
                            id: noteField
                            objectName: "noteField"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 84
                            wrapMode: TextEdit.Wrap
                            text: form.note
                            onTextChanged: if (text !== form.note) form.note = text
                            // Tab leaves the notes for the buttons instead of typing a tab.
                            KeyNavigation.priority: KeyNavigation.BeforeItem
                            KeyNavigation.tab: cancelButton
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                            horizontalAlignment: Text.AlignLeft
                            background: Rectangle {
                                radius: Theme.fieldRadius
                                color: Theme.fieldFill
                                border.width: noteField.activeFocus ? 1.6 : 1
                                border.color: noteField.activeFocus ? Theme.discountPurple : Theme.surfaceBorder
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 20
            spacing: Theme.spacingL
            AppButton {
                id: cancelButton
                objectName: "cancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                focusPolicy: Qt.StrongFocus
                onClicked: root.close()
            }
            AppButton {
                objectName: "saveCouponButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                tint: Theme.discountPurple
                iconName: "check"
                text: Tr.t("حفظ الكوبون", "Save coupon")
                enabled: !form.isSaving
                focusPolicy: Qt.StrongFocus
                onClicked: root.save()
                Keys.onReturnPressed: root.save()
            }
        }
    }

    CustomerPickerSheet {
        id: customerPicker
        onPicked: (name, phone) => form.customer.pick(name, phone)
    }
    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (year, month, day) => {
            root.pickedDay = {year: year, month: month, day: day};
            const tile = form.tiles[root.pickingTile];
            timePicker.openOn(tile.hour, tile.minute);
        }
    }
    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (hour, minute) => {
            if (root.pickedDay)
                form.pickDateTime(root.pickingTile, root.pickedDay.year, root.pickedDay.month, root.pickedDay.day, hour, minute);
        }
    }
}
