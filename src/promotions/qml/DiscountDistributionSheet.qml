import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Promotions

// The pickers and the repeaters build their content in a context of their own and reach the
// sheet by id.
// qmllint disable unqualified

// The distribution of new coupons: the coupon, the eligibility rule with a preview of who
// qualifies (or why nobody does), the WhatsApp delivery, and the button that distributes and
// closes the sheet once coupons were created. Every opening starts from the start values.
AppDialog {
    id: root
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    function openFresh() {
        sheet.reset();
        root.open();
    }

    dim: true
    width: Math.min(820, windowWidth)
    height: Math.round(windowHeight * 0.92)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    onOpened: titleField.input.forceActiveFocus()

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 180; easing.type: Easing.OutCubic }
    }

    DistributionSheetState {
        id: sheet
        objectName: "distributionState"
        operations: PromotionOps
        onDistributed: root.close()
    }

    // The tile whose pickers are open and the day picked first.
    property string pickingTile
    property var pickedDay: null
    function pickDate(tile) {
        root.pickingTile = tile;
        datePicker.openOn(sheet.tiles[tile].iso);
    }

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: ColumnLayout {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0

        SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 18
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
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("توزيع خصم", "Distribute discount")
                    color: Theme.titleText
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حدد الشروط وأنشئ كوبوناً لكل عميل مؤهل.", "Set rules and create one coupon for each eligible customer.")
                    color: Theme.figureLabel
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                }
            }
            PillIconButton {
                objectName: "sheetCloseButton"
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
            contentHeight: body.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: 18
                width: scroller.width - 36
                spacing: Theme.spacingXxl

                // The summary: how many qualify, the first three names, or why nobody does.
                DistributionSummaryCard {
                    Layout.fillWidth: true
                    sheet: sheet
                }

                DistributionSectionCard {
                    title: Tr.t("تفاصيل الخصم", "Discount details")
                    DiscountField {
                        id: titleField
                        objectName: "titleField"
                        Layout.fillWidth: true
                        label: Tr.t("اسم الخصم", "Discount name")
                        iconName: "ticket-percent"
                        text: sheet.title
                        onEdited: (text) => sheet.title = text
                    }
                    DiscountSegmented {
                        objectName: "typeSwitch"
                        Layout.fillWidth: true
                        options: [{value: "percent", label: Tr.t("نسبة", "Percent")},
                                  {value: "fixed", label: Tr.t("مبلغ ثابت", "Fixed")}]
                        value: sheet.discountType
                        onChosen: (value) => sheet.discountType = value
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        DiscountField {
                            objectName: "valueField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: sheet.discountType === "percent" ? Tr.t("قيمة الخصم (%)", "Discount value (%)")
                                                                    : Tr.t("قيمة الخصم", "Discount value")
                            iconName: sheet.discountType === "percent" ? "ticket-percent" : "banknote"
                            inputHints: Qt.ImhFormattedNumbersOnly
                            text: sheet.valueText
                            onEdited: (text) => sheet.valueText = text
                        }
                        DiscountField {
                            objectName: "minimumField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("الحد الأدنى", "Minimum")
                            iconName: "banknote"
                            inputHints: Qt.ImhFormattedNumbersOnly
                            text: sheet.minimumText
                            onEdited: (text) => sheet.minimumText = text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        DiscountSegmented {
                            objectName: "targetSwitch"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            Layout.alignment: Qt.AlignBottom
                            options: [{value: "both", label: Tr.t("الكل", "Both")},
                                      {value: "maintenance", label: Tr.t("صيانة", "Repair")},
                                      {value: "purchases", label: Tr.t("مشتريات", "Purchases")}]
                            value: sheet.target
                            onChosen: (value) => sheet.target = value
                        }
                        DiscountField {
                            objectName: "usesField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("مرات الاستخدام", "Uses")
                            iconName: "repeat"
                            inputHints: Qt.ImhDigitsOnly
                            text: sheet.usesText
                            onEdited: (text) => sheet.usesText = text
                        }
                    }
                }

                DistributionSectionCard {
                    title: Tr.t("شروط الأهلية", "Eligibility rules")
                    hint: Tr.t("تأهيل العملاء من المعاملات في الفترة المحددة.", "Qualify customers from transactions in the selected period.")
                    DistributionPresetChips {
                        Layout.fillWidth: true
                        sheet: sheet
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        DiscountDateTile {
                            objectName: "startTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("البداية", "Start")
                            value: sheet.tiles["start"] ? sheet.tiles["start"].text : ""
                            onClicked: root.pickDate("start")
                        }
                        DiscountDateTile {
                            objectName: "endTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("النهاية", "End")
                            value: sheet.tiles["end"] ? sheet.tiles["end"].text : ""
                            onClicked: root.pickDate("end")
                        }
                    }
                    DiscountConditionBlock {
                        objectName: "repairsBlock"
                        Layout.fillWidth: true
                        title: Tr.t("الصيانة", "Repairs")
                        hint: Tr.t("تأهيل من معاملات الصيانة.", "Qualify from repair transactions.")
                        iconName: "wrench"
                        on: sheet.repairs.on
                        criterion: sheet.repairs.criterion
                        visitsText: sheet.repairs.visitsText
                        amountText: sheet.repairs.amountText
                        onSwitched: (on) => sheet.repairs.on = on
                        onCriterionChosen: (criterion) => sheet.repairs.criterion = criterion
                        onVisitsEdited: (text) => sheet.repairs.visitsText = text
                        onAmountEdited: (text) => sheet.repairs.amountText = text
                    }
                    DiscountConditionBlock {
                        objectName: "purchasesBlock"
                        Layout.fillWidth: true
                        title: Tr.t("المشتريات", "Purchases")
                        hint: Tr.t("تأهيل من مشتريات المنتجات أو القطع.", "Qualify from product or parts purchases.")
                        iconName: "cart-plus"
                        on: sheet.purchases.on
                        criterion: sheet.purchases.criterion
                        visitsText: sheet.purchases.visitsText
                        amountText: sheet.purchases.amountText
                        onSwitched: (on) => sheet.purchases.on = on
                        onCriterionChosen: (criterion) => sheet.purchases.criterion = criterion
                        onVisitsEdited: (text) => sheet.purchases.visitsText = text
                        onAmountEdited: (text) => sheet.purchases.amountText = text
                    }
                }

                DistributionSectionCard {
                    title: Tr.t("صلاحية الكوبون", "Coupon validity")
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        DiscountDateTile {
                            objectName: "startsTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("يبدأ", "Starts")
                            value: sheet.tiles["starts"] ? sheet.tiles["starts"].text : ""
                            onClicked: root.pickDate("starts")
                        }
                        DiscountDateTile {
                            objectName: "expiresTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("ينتهي", "Expires")
                            value: sheet.tiles["expires"] ? sheet.tiles["expires"].text : ""
                            onClicked: root.pickDate("expires")
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("ملاحظة", "Note")
                        color: Theme.textSecondary
                        font.pixelSize: Theme.labelLarge
                        font.weight: Font.DemiBold
                    }
                    TextArea {
                        id: noteField
                        objectName: "noteField"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 72
                        wrapMode: TextEdit.Wrap
                        text: sheet.note
                        onTextChanged: if (text !== sheet.note) sheet.note = text
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: deliveryCard.deliverySwitch.control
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

                    DistributionDeliveryCard {
                        id: deliveryCard
                        Layout.fillWidth: true
                        sheet: sheet
                    }
                }
            }
        }

        AppButton {
            objectName: "distributeButton"
            Layout.fillWidth: true
            Layout.margins: 18
            tint: Theme.discountPurple
            iconName: sheet.isRunning ? "" : "ticket-percent"
            text: sheet.preview.buttonText
            enabled: sheet.canDistribute
            focusPolicy: Qt.StrongFocus
            onClicked: sheet.distribute()
            Keys.onReturnPressed: sheet.distribute()
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 16
                visible: sheet.isRunning
                size: 20
                color: Theme.onColour
            }
        }
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (year, month, day) => {
            root.pickedDay = {year: year, month: month, day: day};
            const tile = sheet.tiles[root.pickingTile];
            timePicker.openOn(tile.hour, tile.minute);
        }
    }
    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (hour, minute) => {
            if (root.pickedDay && root.opened)
                sheet.pickDateTime(root.pickingTile, root.pickedDay.year, root.pickedDay.month, root.pickedDay.day, hour, minute);
        }
    }
}
