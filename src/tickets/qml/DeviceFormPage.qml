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
// DeviceFormState; the page lays it out, forwards edits and moves the keyboard focus.
AppPage {
    id: root
    objectName: "deviceFormPage"
    property double deviceId: 0
    // The state's maps, held untyped so that their keys read as plain members.
    readonly property var errors: form.fieldErrors
    readonly property var coupon: form.couponOffer
    readonly property var discount: form.discountSummary
    readonly property var profit: form.profitPreview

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
        nameField.input.forceActiveFocus();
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
        enabled: root.visible && !root.dialogOpen && saveButton.enabled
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
            spacing: 12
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
            spacing: 14

            Item { implicitHeight: 4 }

            // Overview strip: labels only.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: overview.implicitHeight + 20
                radius: 18
                color: Theme.isDark ? Theme.raised : Theme.alpha(Theme.accent, 0.06)
                border.width: 1
                border.color: Theme.isDark ? Theme.surfaceBorder : Theme.alpha(Theme.accent, 0.18)
                Flow {
                    id: overview
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 8
                    Repeater {
                        model: [
                            {ar: "العميل", en: "Customer", icon: "users"},
                            {ar: "الجهاز", en: "Device", icon: "smartphone"},
                            {ar: "المالية", en: "Financial", icon: "wallet"},
                            {ar: "المواعيد", en: "Dates", icon: "calendar"},
                            {ar: "الضمان", en: "Warranty", icon: "shield-check"},
                            {ar: "الفنيين", en: "Technician", icon: "wrench"},
                            {ar: "القفل", en: "Lock", icon: "lock"},
                            {ar: "الصور", en: "Photos", icon: "layers"}
                        ]
                        delegate: Rectangle {
                            id: overviewPill
                            required property var modelData
                            implicitWidth: pill.implicitWidth + 24
                            implicitHeight: 32
                            radius: 16
                            color: Theme.card
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            RowLayout {
                                id: pill
                                anchors.centerIn: parent
                                spacing: 6
                                AppIcon { name: overviewPill.modelData.icon; size: 14; color: Theme.accent }
                                Label {
                                    textFormat: Text.PlainText
                                    text: Tr.t(overviewPill.modelData.ar, overviewPill.modelData.en)
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                    font.weight: Font.DemiBold
                                    color: Theme.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            FormSection {
                objectName: "customerSection"
                title: Tr.t("بيانات العميل", "Customer Info")
                iconName: "users"
                AppButton {
                    objectName: "savedCustomerButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "user-plus"
                    text: Tr.t("اختيار عميل مسجل", "Choose saved customer")
                    enabled: form.hasCustomers
                    focusPolicy: Qt.StrongFocus
                    onClicked: if (form.canPickCustomer()) customerSheet.openOnWorkshopCustomers()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FormField {
                        id: nameField
                        objectName: "customerName"
                        Layout.preferredWidth: 1
                        label: Tr.t("اسم الزبون", "Customer name")
                        iconName: "users"
                        text: form.customerName
                        error: root.errors.customerName || ""
                        onEdited: (t) => form.customerName = t
                    }
                    FormField {
                        objectName: "customerPhone"
                        Layout.preferredWidth: 1
                        label: Tr.t("رقم الهاتف", "Phone number")
                        iconName: "smartphone"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: form.customerPhone
                        error: root.errors.customerPhone || ""
                        onEdited: (t) => form.customerPhone = t
                    }
                }
            }

            FormSection {
                objectName: "deviceSection"
                title: Tr.t("بيانات الجهاز", "Device Info")
                iconName: "smartphone"
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FormField {
                        objectName: "deviceModel"
                        Layout.preferredWidth: 2
                        label: Tr.t("نوع الجهاز", "Device model")
                        iconName: "smartphone"
                        text: form.deviceModel
                        error: root.errors.deviceModel || ""
                        onEdited: (t) => form.deviceModel = t
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        spacing: 4
                        Label {
                            text: Tr.t("الحالة", "Status")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.DemiBold
                            color: Theme.textSecondary
                        }
                        AppComboBox {
                            id: statusBox
                            objectName: "statusBox"
                            Layout.fillWidth: true
                            focusPolicy: Qt.StrongFocus
                            model: [Tr.t("قيد الفحص", "Diagnosing"), Tr.t("قيد التصليح", "Repairing"), Tr.t("جاهز", "Ready"),
                                    Tr.t("تم التسليم", "Delivered"), Tr.t("لم يصلح", "Not repaired")]
                            currentIndex: form.status >= 0 && form.status <= 4 ? form.status : -1
                            onActivated: (i) => form.status = i
                            Keys.onReturnPressed: issueField.input.forceActiveFocus(Qt.TabFocusReason)
                            background: Rectangle {
                                implicitHeight: 44
                                radius: Theme.fieldRadius
                                color: Theme.fieldFill
                                border.width: statusBox.activeFocus ? 2 : 1
                                border.color: statusBox.activeFocus ? Theme.accent : Theme.surfaceBorder
                            }
                        }
                    }
                }
                FormField {
                    id: issueField
                    objectName: "issue"
                    label: Tr.t("العطل", "Issue")
                    iconName: "wrench"
                    text: form.issue
                    error: root.errors.issue || ""
                    onEdited: (t) => form.issue = t
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: powerBox.implicitHeight + 24
                    radius: 14
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    ColumnLayout {
                        id: powerBox
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        Label {
                            text: Tr.t("حالة الهاتف قبل الاستلام", "Phone state before intake")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        RowLayout {
                            spacing: 10
                            FormChip {
                                objectName: "powerWorkingChip"
                                text: Tr.t("يعمل", "Working")
                                tint: Theme.success
                                selected: form.intakePowerState === 1
                                onClicked: form.intakePowerState = 1
                            }
                            FormChip {
                                objectName: "powerNotWorkingChip"
                                text: Tr.t("لا يعمل", "Not Working")
                                tint: Theme.danger
                                selected: form.intakePowerState === 0
                                onClicked: form.intakePowerState = 0
                            }
                        }
                    }
                }
            }

            FormSection {
                objectName: "attachmentsSection"
                title: Tr.t("مرفقات الجهاز", "Device Attachments")
                iconName: "package"
                SwitchRow {
                    objectName: "attachmentsRow"
                    title: Tr.t("تفعيل مرفقات الجهاز", "Enable device attachments")
                    hint: Tr.t("عند الضغط على المسافة يتم حفظ الكلمة كمرفق", "Press space to save each word as one attachment")
                    checked: form.attachmentsEnabled
                    onToggled: (on) => form.attachmentsEnabled = on
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.attachmentsEnabled
                    spacing: 8
                    FormField {
                        id: attachmentField
                        objectName: "attachmentInput"
                        label: Tr.t("اكتب المرفق ثم مسافة", "Type attachment then space")
                        iconName: "plus-circle"
                        text: form.attachmentsInput
                        onEdited: (t) => form.attachmentsInput = t
                        onAccepted: (t) => form.mergeAttachmentsFromInput(t)
                    }
                    PillIconButton {
                        objectName: "attachmentAddButton"
                        Layout.alignment: Qt.AlignBottom
                        iconName: "plus"
                        tooltip: Tr.t("إضافة", "Add")
                        onClicked: form.mergeAttachmentsFromInput(form.attachmentsInput)
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    visible: form.attachmentsEnabled && form.deviceAttachments.length > 0
                    spacing: 8
                    Repeater {
                        model: form.deviceAttachments
                        delegate: Rectangle {
                            id: attachmentChip
                            required property string modelData
                            required property int index
                            implicitWidth: chipRow.implicitWidth + 20
                            implicitHeight: 32
                            radius: 16
                            color: Theme.alpha(Theme.accent, 0.12)
                            border.width: 1
                            border.color: Theme.alpha(Theme.accent, 0.35)
                            RowLayout {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                Label {
                                    textFormat: Text.PlainText
                                    text: attachmentChip.modelData
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                    color: Theme.text
                                }
                                AbstractButton {
                                    id: removeAttachment
                                    implicitWidth: 18
                                    implicitHeight: 18
                                    focusPolicy: Qt.StrongFocus
                                    Accessible.name: Tr.t("حذف", "Remove")
                                    onClicked: form.removeAttachmentAt(attachmentChip.index)
                                    contentItem: AppIcon { name: "x"; size: 14; color: Theme.textSecondary }
                                    background: Rectangle {
                                        radius: 9
                                        color: Theme.transparent
                                        border.width: removeAttachment.visualFocus ? 2 : 0
                                        border.color: Theme.accent
                                    }
                                }
                            }
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    visible: form.attachmentsEnabled && form.deviceAttachments.length === 0
                    text: Tr.t("لا توجد مرفقات حالياً", "No attachments yet")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    color: Theme.muted
                    horizontalAlignment: Text.AlignLeft
                }
            }

            FormSection {
                objectName: "financialSection"
                title: Tr.t("المالية", "Financials")
                iconName: "wallet"
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FormField {
                        objectName: "estimatedCost"
                        Layout.preferredWidth: 1
                        label: Tr.t("التكلفة المتوقعة", "Estimated cost")
                        iconName: Theme.moneyIcon
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.estimatedCost
                        error: root.errors.estimatedCost || ""
                        onEdited: (t) => form.estimatedCost = t
                    }
                    FormField {
                        objectName: "paid"
                        Layout.preferredWidth: 1
                        label: Tr.t("العربون", "Deposit")
                        iconName: "hand-coins"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.paid
                        error: root.errors.paid || ""
                        onEdited: (t) => form.paid = t
                    }
                }
                EligibleDiscountBanner {
                    objectName: "couponBanner"
                    visible: root.coupon.title !== undefined
                    offer: form.couponOffer
                    onApplyRequested: form.applyDiscountCouponOffer()
                    onSkipRequested: form.ignoreDiscountCouponOffer()
                }
                GridLayout {
                    Layout.fillWidth: true
                    visible: !!root.discount.visible && !!root.coupon.applied
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 4
                    Label { text: Tr.t("قبل الخصم", "Before discount"); color: Theme.textSecondary }
                    Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: root.discount.subtotalText || ""; color: Theme.text }
                    Label { text: Tr.t("الخصم المطبق", "Applied discount"); color: Theme.textSecondary }
                    Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: root.discount.discountText || ""; color: Theme.text }
                    Label { text: Tr.t("الإجمالي بعد الخصم", "Total after discount"); color: Theme.textSecondary; font.weight: Font.Bold }
                    Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignRight; text: root.discount.totalText || ""; color: Theme.accent; font.weight: Font.Bold }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: partBox.implicitHeight + 24
                    radius: 14
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    ColumnLayout {
                        id: partBox
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        Label {
                            text: Tr.t("تكلفة القطعة (اختياري)", "Part cost (optional)")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        RowLayout {
                            spacing: 10
                            FormChip {
                                objectName: "manualCostChip"
                                text: Tr.t("إدخال يدوي", "Manual cost")
                                selected: !form.usesInventoryPart
                                onClicked: form.usesInventoryPart = false
                            }
                            FormChip {
                                objectName: "inventoryCostChip"
                                text: Tr.t("اختيار من المخزون", "From inventory")
                                selected: form.usesInventoryPart
                                onClicked: form.usesInventoryPart = true
                            }
                        }
                        // Manual mode.
                        FormField {
                            objectName: "partName"
                            visible: !form.usesInventoryPart
                            label: Tr.t("اسم القطعة", "Part name")
                            iconName: "chip"
                            text: form.partName
                            onEdited: (t) => form.partName = t
                        }
                        FormField {
                            objectName: "partCost"
                            visible: !form.usesInventoryPart
                            label: Tr.t("اكتب تكلفة القطعة يدويًا", "Enter part cost manually")
                            iconName: Theme.moneyIcon
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            money: true
                            text: form.partCost
                            error: root.errors.partCost || ""
                            onEdited: (t) => form.partCost = t
                        }
                        // Inventory mode with stock.
                        AppButton {
                            objectName: "pickPartsButton"
                            Layout.fillWidth: true
                            visible: form.usesInventoryPart && form.hasInventoryItems
                            outlined: true
                            iconName: "search-check"
                            text: form.selectedInventoryItemIds.length === 0
                                  ? Tr.t("بحث واختيار قطع من المخزون", "Search and choose inventory parts")
                                  : Tr.t("تغيير القطع المختارة", "Change selected parts")
                            focusPolicy: Qt.StrongFocus
                            onClicked: if (form.canPickInventoryParts()) partsPicker.openWith(form.selectedInventoryItemIds)
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            visible: form.usesInventoryPart && form.hasInventoryItems
                            implicitHeight: chosen.implicitHeight + 20
                            radius: 12
                            color: Theme.transparent
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            ColumnLayout {
                                id: chosen
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 6
                                Label {
                                    Layout.fillWidth: true
                                    visible: form.selectedItems.length === 0
                                    text: Tr.t("اختر قطعة أو أكثر ليتم اعتماد تكلفتها تلقائيًا", "Choose one or more items to auto-apply their cost")
                                    color: Theme.muted
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    visible: form.selectedItems.length > 0
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: form.selectedItems.length + Tr.t(" قطع مختارة", " selected parts")
                                        font.weight: Font.Bold
                                        color: Theme.text
                                        elide: Text.ElideRight
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    PillIconButton {
                                        objectName: "clearPartsButton"
                                        iconName: "x"
                                        tooltip: Tr.t("إلغاء اختيار القطع", "Clear selected parts")
                                        onClicked: form.clearInventoryPartSelection()
                                    }
                                }
                                Repeater {
                                    model: form.selectedItems
                                    delegate: RowLayout {
                                        id: chosenPart
                                        required property var modelData
                                        Layout.fillWidth: true
                                        spacing: 10
                                        Label {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            text: chosenPart.modelData.title
                                            color: Theme.text
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                        Label {
                                            textFormat: Text.PlainText
                                            text: chosenPart.modelData.stockText
                                            color: chosenPart.modelData.outOfStock ? Theme.danger : Theme.success
                                            font.weight: Font.DemiBold
                                        }
                                        Label { textFormat: Text.PlainText; text: chosenPart.modelData.costText; color: Theme.textSecondary }
                                    }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    visible: form.selectedItems.length > 0
                                    text: form.appliedCostText
                                    font.weight: Font.Bold
                                    color: Theme.accent
                                }
                            }
                        }
                        // Inventory mode without stock.
                        Rectangle {
                            Layout.fillWidth: true
                            visible: form.usesInventoryPart && !form.hasInventoryItems
                            implicitHeight: emptyStock.implicitHeight + 20
                            radius: 12
                            color: Theme.transparent
                            border.width: 1
                            border.color: Theme.surfaceBorder
                            ColumnLayout {
                                id: emptyStock
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 8
                                Label {
                                    Layout.fillWidth: true
                                    text: Tr.t("لا توجد عناصر في المخزون حالياً", "No inventory items available yet")
                                    color: Theme.muted
                                    horizontalAlignment: Text.AlignLeft
                                }
                                AppButton {
                                    objectName: "openSparePartsButton"
                                    Layout.fillWidth: true
                                    outlined: true
                                    iconName: "package"
                                    text: Tr.t("فتح قطع الغيار", "Open Spare Parts")
                                    focusPolicy: Qt.StrongFocus
                                    onClicked: TicketOps.openInventoryPage()
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    id: profitBox
                    objectName: "profitPreview"
                    Layout.fillWidth: true
                    visible: !!root.profit.visible
                    readonly property color tone: root.profit.tone === "loss" ? Theme.danger
                                                 : root.profit.tone === "profit" ? Theme.success : Theme.muted
                    implicitHeight: 56
                    radius: 14
                    color: Theme.alpha(tone, 0.10)
                    border.width: 1
                    border.color: Theme.alpha(tone, 0.4)
                    Behavior on color { ColorAnimation { duration: 180 } }
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        AppIcon {
                            name: root.profit.tone === "loss" ? "warning" : "bar-chart"
                            size: 20
                            color: profitBox.tone
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.profit.title || ""
                            font.weight: Font.Bold
                            color: profitBox.tone
                            horizontalAlignment: Text.AlignLeft
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: root.profit.amountText || ""
                            font.weight: Font.Bold
                            font.pixelSize: Theme.titleSmall
                            color: profitBox.tone
                        }
                    }
                }
            }

            FormSection {
                objectName: "datesSection"
                title: Tr.t("التواريخ والملاحظات", "Dates & Notes")
                iconName: "calendar"
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    DateTile {
                        objectName: "receivedDateTile"
                        iconName: "calendar"
                        caption: Tr.t("تاريخ الاستلام", "Received date")
                        value: form.createdDateText
                        onClicked: {
                            datePicker.target = "created";
                            datePicker.openOn(form.createdPickerDay);
                        }
                    }
                    DateTile {
                        objectName: "expectedDateTile"
                        iconName: "clock"
                        caption: Tr.t("التسليم المتوقع (اختياري)", "Expected delivery (optional)")
                        value: form.expectedDateText
                        clearable: form.hasExpectedDelivery
                        onCleared: form.clearExpectedDelivery()
                        onClicked: {
                            datePicker.target = "expected";
                            datePicker.openOn(form.expectedPickerDay);
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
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
                        text: form.note
                        onEdited: (t) => form.note = t
                    }
                }
            }

            FormSection {
                objectName: "warrantySection"
                title: Tr.t("نظام الضمان", "Warranty")
                iconName: "shield-check"
                SwitchRow {
                    objectName: "warrantyRow"
                    title: Tr.t("تفعيل ضمان لهذا الجهاز", "Enable warranty")
                    hint: Tr.t("يمكنك متابعة حالة الضمان تلقائياً بعد التسليم", "Track warranty status automatically after delivery")
                    checked: form.warrantyEnabled
                    onToggled: (on) => form.warrantyEnabled = on
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.warrantyEnabled
                    spacing: 12
                    FormField {
                        objectName: "warrantyDays"
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        label: Tr.t("عدد أيام الضمان", "Warranty days")
                        iconName: "shield"
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: form.warrantyDays
                        error: root.errors.warrantyDays || ""
                        onEdited: (t) => form.warrantyDays = t
                    }
                    Rectangle {
                        objectName: "warrantyEndBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignBottom
                        implicitHeight: 44
                        radius: Theme.fieldRadius
                        color: Theme.alpha(Theme.accent, 0.08)
                        border.width: 1
                        border.color: Theme.alpha(Theme.accent, 0.3)
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 8
                            AppIcon { name: "calendar"; size: 16; color: Theme.accent }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "warrantyEndText"
                                Layout.fillWidth: true
                                text: form.warrantyEnd
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySmall
                                font.weight: Font.DemiBold
                                color: Theme.text
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: form.warrantyEnabled
                    spacing: 4
                    Label {
                        text: Tr.t("شروط/ملاحظات الضمان (اختياري)", "Warranty notes/conditions (optional)")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                    }
                    NotesArea {
                        objectName: "warrantyNoteInput"
                        lines: 2
                        text: form.warrantyNote
                        onEdited: (t) => form.warrantyNote = t
                    }
                }
            }

            FormSection {
                objectName: "technicianSection"
                title: Tr.t("جدولة الفنيين", "Technician Scheduling")
                iconName: "wrench"
                SwitchRow {
                    objectName: "technicianRow"
                    title: Tr.t("تفعيل الفني لهذا الجهاز", "Enable technician for this device")
                    hint: Tr.t("اختياري: يقرأ موعد البدء والمدة من التواريخ والملاحظات العامة",
                               "Optional: start and duration are derived from general dates and notes")
                    checked: form.technicianEnabled
                    onToggled: (on) => form.technicianEnabled = on
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.technicianEnabled
                    spacing: 12
                    AppButton {
                        objectName: "pickTechnicianButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "users"
                        text: Tr.t("اختيار فني مسجل", "Pick saved technician")
                        enabled: form.technicianProfiles.length > 0
                        focusPolicy: Qt.StrongFocus
                        onClicked: if (form.canPickSavedTechnician()) technicianSheet.openWith(form.technicianProfiles)
                    }
                    AppButton {
                        objectName: "manageTechniciansButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        iconName: "user-cog"
                        text: Tr.t("التحكم في الفنيين", "Manage technicians")
                        focusPolicy: Qt.StrongFocus
                        onClicked: form.openTechniciansManager()
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    visible: form.technicianEnabled && form.technicianChips.length > 0
                    spacing: 8
                    Repeater {
                        model: form.technicianChips
                        delegate: FormChip {
                            id: technicianChip
                            required property var modelData
                            objectName: "technicianChip"
                            text: technicianChip.modelData.label
                            selected: technicianChip.modelData.chosen
                            onClicked: form.applyTechnicianChip(technicianChip.modelData.name, technicianChip.modelData.phone)
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: form.technicianEnabled
                    spacing: 12
                    FormField {
                        objectName: "technicianName"
                        Layout.preferredWidth: 1
                        label: Tr.t("اسم الفني (اختياري)", "Technician name (optional)")
                        iconName: "user"
                        text: form.technicianName
                        onEdited: (t) => form.technicianName = t
                    }
                    FormField {
                        objectName: "technicianPhone"
                        Layout.preferredWidth: 1
                        label: Tr.t("رقم الفني (اختياري)", "Technician phone (optional)")
                        iconName: "smartphone"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: form.technicianPhone
                        onEdited: (t) => form.technicianPhone = t
                    }
                }
            }

            FormSection {
                objectName: "lockSection"
                title: Tr.t("قفل الجهاز", "Device Lock")
                iconName: "lock"
                SwitchRow {
                    objectName: "lockRow"
                    title: Tr.t("تفعيل معلومات قفل الجهاز", "Enable device lock info")
                    hint: Tr.t("اختياري: إذا كان الجهاز عليه نقش أو رمز مرور", "Optional: if device has pattern or passcode")
                    checked: form.deviceLockEnabled
                    onToggled: (on) => form.deviceLockEnabled = on
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: form.deviceLockEnabled
                    spacing: 4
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
                        readonly property string error: root.errors.selectedLockType || ""
                        Layout.fillWidth: true
                        focusPolicy: Qt.StrongFocus
                        model: [Tr.t("نقش", "Pattern"), Tr.t("رمز مرور", "Passcode")]
                        currentIndex: form.selectedLockType === 1 ? 0 : form.selectedLockType === 2 ? 1 : -1
                        displayText: currentIndex < 0 ? "" : currentText
                        onActivated: (i) => form.selectedLockType = i + 1
                        background: Rectangle {
                            implicitHeight: 44
                            radius: Theme.fieldRadius
                            color: Theme.fieldFill
                            border.width: lockTypeBox.activeFocus ? 2 : 1
                            border.color: (root.errors.selectedLockType || "").length > 0 ? Theme.alert
                                          : lockTypeBox.activeFocus ? Theme.accent : Theme.surfaceBorder
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: (root.errors.selectedLockType || "").length > 0
                        text: root.errors.selectedLockType || ""
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        color: Theme.alert
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppButton {
                    objectName: "drawPatternButton"
                    Layout.fillWidth: true
                    visible: form.deviceLockEnabled && form.selectedLockType === 1
                    outlined: true
                    iconName: "grid-pattern"
                    text: Tr.t("رسم النقش", "Draw pattern")
                    focusPolicy: Qt.StrongFocus
                    onClicked: patternDialog.openWith(form.deviceLockCode)
                }
                Rectangle {
                    objectName: "currentPatternBox"
                    Layout.fillWidth: true
                    visible: form.deviceLockEnabled && form.selectedLockType === 1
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
                        text: form.currentPatternText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.DemiBold
                        color: form.deviceLockCode.trim().length > 0 ? Theme.text : Theme.muted
                        elide: Text.ElideRight
                    }
                }
                FormField {
                    objectName: "passcode"
                    visible: form.deviceLockEnabled && form.selectedLockType !== 1
                    label: Tr.t("رمز المرور", "Passcode")
                    iconName: "lock"
                    text: form.deviceLockCode
                    error: root.errors.deviceLockCode || ""
                    onEdited: (t) => form.deviceLockCode = t
                }
            }

            FormSection {
                objectName: "photosSection"
                title: Tr.t("صور الجهاز", "Device Photos")
                iconName: "image"
                AppButton {
                    objectName: "uploadPhotosButton"
                    Layout.fillWidth: true
                    outlined: true
                    iconName: "upload"
                    text: Tr.t("رفع صور من الملفات", "Upload from files")
                    focusPolicy: Qt.StrongFocus
                    onClicked: if (form.canAddPhotos()) photoFiles.open()
                }
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("يمكنك إضافة حتى 10 صور لكل جهاز", "You can add up to 10 photos per device")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.muted
                    horizontalAlignment: Text.AlignLeft
                }
                Flow {
                    objectName: "photoThumbnails"
                    Layout.fillWidth: true
                    visible: form.imageUrls.length > 0
                    spacing: 10
                    Repeater {
                        model: form.imageUrls
                        delegate: Item {
                            id: thumb
                            required property url modelData
                            required property int index
                            objectName: "photoThumbnail"
                            implicitWidth: 88
                            implicitHeight: 88
                            Rectangle {
                                id: frame
                                anchors.fill: parent
                                radius: 12
                                color: Theme.raised
                                border.width: 1
                                border.color: Theme.surfaceBorder
                                clip: true
                                Image {
                                    id: thumbImage
                                    anchors.fill: parent
                                    anchors.margins: 1
                                    source: thumb.modelData
                                    // Decoded at the tile's size: ten large camera photos would
                                    // otherwise sit in memory whole.
                                    sourceSize.width: 88
                                    sourceSize.height: 88
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                    autoTransform: true
                                    visible: status === Image.Ready
                                }
                                AppIcon {
                                    anchors.centerIn: parent
                                    visible: thumbImage.status !== Image.Ready
                                    name: "image"
                                    size: 28
                                    color: Theme.muted
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: photoViewer.show(thumb.modelData)
                            }
                            AbstractButton {
                                objectName: "removePhotoButton"
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: 4
                                width: 22
                                height: 22
                                Accessible.name: Tr.t("حذف الصورة", "Remove photo")
                                onClicked: form.removeImageAt(thumb.index)
                                background: Rectangle { radius: 11; color: Theme.alpha(Theme.viewerBackdrop, 0.66) }
                                contentItem: AppIcon { name: "x"; size: 12; color: Theme.onColour }
                            }
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    visible: form.imageUrls.length === 0
                    text: Tr.t("لا توجد صور مضافة للجهاز", "No photos added for this device")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    color: Theme.muted
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Item { implicitHeight: 4 }

            // Save footer.
            SoftCard {
                objectName: "saveFooter"
                Layout.fillWidth: true
                padding: 16
                contentItem: RowLayout {
                    spacing: 12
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
                        enabled: !Workshop.isBusy && !form.isPrinting && !form.isSubmitting
                        text: Workshop.isBusy ? Tr.t("جارٍ الحفظ...", "Saving...")
                              : form.isPrinting ? Tr.t("جارٍ الطباعة...", "Printing...")
                              : Workshop.secondaryPrinterEnabled ? Tr.t("حفظ وطباعة الكل", "Save & Print Both")
                              : Tr.t("حفظ وطباعة", "Save & Print")
                        onClicked: form.submit(true)
                        Keys.onReturnPressed: form.submit(true)
                        FocusRing { target: saveAndPrintButton }
                    }
                    AppButton {
                        id: saveButton
                        objectName: "saveButton"
                        Layout.preferredWidth: 200
                        focusPolicy: Qt.StrongFocus
                        iconName: "badge-check"
                        enabled: !Workshop.isBusy && !form.isPrinting && !form.isSubmitting
                        text: Workshop.isBusy ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ الجهاز", "Save Device")
                        onClicked: form.submit(false)
                        Keys.onReturnPressed: form.submit(false)
                        FocusRing { target: saveButton }
                    }
                }
            }

            Item { implicitHeight: 42 }
        }
    }

    InventoryPartsPicker {
        id: partsPicker
        objectName: "partsPicker"
        onPicked: (ids) => form.applyInventoryPartSelections(ids)
    }

    CustomerPickerSheet {
        id: customerSheet
        onPicked: (name, phone) => form.applyPickedCustomer(name, phone)
    }

    TechnicianPickerSheet {
        id: technicianSheet
        onPicked: (name, phone) => form.applyPickedTechnician(name, phone)
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        // Which tile opened it: "created" or "expected".
        property string target
        language: Workshop.isArabicLanguage ? "ar" : "en"
        rightToLeft: Workshop.isArabicLanguage
        onPicked: (year, month, day) => {
            if (target === "created")
                form.pickCreatedDay(year, month, day);
            else
                form.pickExpectedDay(year, month, day);
        }
    }

    PatternLockDialog {
        id: patternDialog
        onSaved: (text) => form.deviceLockCode = text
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
        onAccepted: form.addPickedImageUrls(selectedFiles)
    }

    TrackingLinkDialog {
        id: trackingDialog
        objectName: "trackingDialog"
        onCopyRequested: TicketOps.copyTrackingLinkForDevice(trackingDialog.deviceId)
        onClosed: root.close()
    }
}
