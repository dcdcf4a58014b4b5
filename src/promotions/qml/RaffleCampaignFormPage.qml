import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Promotions

// The pickers build their content in a context of their own and reach the form by id.
// qmllint disable unqualified

// Creates or edits one prize draw: its name and prize, its period, who takes part, the
// winners and the WhatsApp greeting. Closes only when the save was stored; a refused save
// keeps everything as typed. Esc closes it without saving.
AppPage {
    id: root
    objectName: "raffleCampaignFormPage"
    property double campaignId: 0

    RaffleFormState {
        id: form
        objectName: "raffleForm"
        operations: PromotionOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        form.load(root.campaignId);
        titleField.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    // The tile whose pickers are open ("starts" or "ends") and the day picked first.
    property string pickingTile
    property var pickedDay: null
    function pickDate(tile) {
        root.pickingTile = tile;
        datePicker.openOn(form.tiles[tile].iso);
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

    // One source of participants: its switch and, while on, the criterion and its field.
    component CriteriaCard: SoftCard {
        id: criteria
        property string title
        property string iconName
        property bool included
        property string criterion
        property string visitsText
        property string amountText
        signal includedToggled(bool on)
        signal criterionChosen(string value)
        signal visitsEdited(string text)
        signal amountEdited(string text)
        Layout.fillWidth: true
        padding: 16
        // The card's edge is lit while the source counts.
        background: Rectangle {
            radius: 24
            color: Theme.card
            border.width: criteria.included ? 1.6 : 0.6
            border.color: criteria.included ? Theme.alpha(Theme.raffleRose, 0.55) : Theme.cardBorder
        }
        contentItem: ColumnLayout {
            spacing: Theme.spacingXl
            SwitchRow {
                objectName: criteria.objectName + "Switch"
                Layout.fillWidth: true
                iconName: criteria.iconName
                title: criteria.title
                checked: criteria.included
                onToggled: (on) => criteria.includedToggled(on)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                visible: opacity > 0
                opacity: criteria.included ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                DiscountSegmented {
                    objectName: criteria.objectName + "Criterion"
                    Layout.fillWidth: true
                    tint: Theme.raffleRose
                    options: [{value: "visits", label: Tr.t("المعاملات", "Transactions")},
                              {value: "amount", label: Tr.t("المبلغ", "Amount")}]
                    value: criteria.criterion
                    onChosen: (value) => criteria.criterionChosen(value)
                }
                DiscountField {
                    objectName: criteria.objectName + "Visits"
                    Layout.fillWidth: true
                    visible: criteria.criterion === "visits"
                    tint: Theme.raffleRose
                    label: Tr.t("عدد المعاملات", "Transaction count")
                    iconName: "hash"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    text: criteria.visitsText
                    onEdited: (text) => criteria.visitsEdited(text)
                }
                DiscountField {
                    objectName: criteria.objectName + "Amount"
                    Layout.fillWidth: true
                    visible: criteria.criterion === "amount"
                    tint: Theme.raffleRose
                    label: Tr.t("الحد الأدنى للمبلغ", "Minimum amount")
                    iconName: Theme.moneyIcon
                    inputHints: Qt.ImhFormattedNumbersOnly
                    text: criteria.amountText
                    onEdited: (text) => criteria.amountEdited(text)
                }
            }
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
                color: Theme.alpha(Theme.raffleRose, Theme.isDark ? 0.24 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "gift"; size: 22; color: Theme.raffleRose }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "formHeading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: form.isEditing ? Tr.t("تعديل الجائزة", "Edit prize") : Tr.t("إضافة جائزة", "Add prize")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حدد الجائزة والفترة والشروط قبل سحب الفائزين.", "Set prize, period, and rules before drawing winners.")
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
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

                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    DiscountChip { iconName: "clock"; text: Tr.t("محدد بوقت", "Timed"); tint: Theme.discountBlue }
                    DiscountChip { iconName: "users"; text: Tr.t("عملاء مؤهلون", "Eligible clients"); tint: Theme.sky }
                    DiscountChip { iconName: "shield-check"; text: Tr.t("سحب عادل", "Fair draw"); tint: Theme.success }
                }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle {
                            title: Tr.t("تفاصيل الجائزة", "Prize details")
                            subtitle: Tr.t("اسم واضح للجائزة يسهل التعرف على السحب لاحقاً.",
                                           "A clear prize name makes the draw easy to identify later.")
                        }
                        DiscountField {
                            id: titleField
                            objectName: "titleField"
                            Layout.fillWidth: true
                            tint: Theme.raffleRose
                            label: Tr.t("اسم السحب", "Draw name")
                            iconName: "tag"
                            text: form.title
                            onEdited: (text) => form.title = text
                        }
                        DiscountField {
                            objectName: "prizeField"
                            Layout.fillWidth: true
                            tint: Theme.raffleRose
                            label: Tr.t("الجائزة", "Prize")
                            iconName: "gift"
                            text: form.prize
                            onEdited: (text) => form.prize = text
                        }
                    }
                }

                SoftCard {
                    id: periodCard
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle {
                            title: Tr.t("فترة السحب", "Draw period")
                            subtitle: Tr.t("تُحسب المعاملات والمبالغ داخل هذه الفترة فقط.",
                                           "Transactions and amounts are counted only within this period.")
                        }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: periodCard.width >= 620 ? 2 : 1
                            columnSpacing: Theme.spacingL
                            rowSpacing: Theme.spacingL
                            DiscountDateTile {
                                objectName: "startsTile"
                                Layout.fillWidth: true
                                tint: Theme.raffleRose
                                label: Tr.t("يبدأ", "Starts")
                                value: form.tiles["starts"] ? form.tiles["starts"].text : ""
                                onClicked: root.pickDate("starts")
                            }
                            DiscountDateTile {
                                objectName: "endsTile"
                                Layout.fillWidth: true
                                tint: Theme.raffleRose
                                label: Tr.t("ينتهي", "Ends")
                                value: form.tiles["ends"] ? form.tiles["ends"].text : ""
                                onClicked: root.pickDate("ends")
                            }
                        }
                    }
                }

                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("شروط الأهلية", "Eligibility rules")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }

                CriteriaCard {
                    objectName: "repairs"
                    title: Tr.t("تفعيل الصيانة", "Enable repairs")
                    iconName: "wrench"
                    included: form.maintenance.on
                    criterion: form.maintenance.criterion
                    visitsText: form.maintenance.visitsText
                    amountText: form.maintenance.amountText
                    onIncludedToggled: (on) => form.maintenance.on = on
                    onCriterionChosen: (value) => form.maintenance.criterion = value
                    onVisitsEdited: (text) => form.maintenance.visitsText = text
                    onAmountEdited: (text) => form.maintenance.amountText = text
                }
                CriteriaCard {
                    objectName: "purchases"
                    title: Tr.t("تفعيل المشتريات", "Enable purchases")
                    iconName: "cart-plus"
                    included: form.purchases.on
                    criterion: form.purchases.criterion
                    visitsText: form.purchases.visitsText
                    amountText: form.purchases.amountText
                    onIncludedToggled: (on) => form.purchases.on = on
                    onCriterionChosen: (value) => form.purchases.criterion = value
                    onVisitsEdited: (text) => form.purchases.visitsText = text
                    onAmountEdited: (text) => form.purchases.amountText = text
                }

                SoftCard {
                    Layout.fillWidth: true
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXl
                        CardTitle { title: Tr.t("الفائزون والرسائل", "Winners and messages") }
                        DiscountField {
                            objectName: "winnersField"
                            Layout.fillWidth: true
                            tint: Theme.raffleRose
                            label: Tr.t("عدد الفائزين", "Winners count")
                            iconName: "badge-check"
                            inputHints: Qt.ImhDigitsOnly
                            text: form.winnersText
                            onEdited: (text) => form.winnersText = text
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.cardBorder }
                        SwitchRow {
                            objectName: "whatsappSwitch"
                            Layout.fillWidth: true
                            iconName: "message-circle"
                            title: Tr.t("إرسال تهنئة واتساب", "Send WhatsApp congratulations")
                            hint: form.whatsappHint
                            checked: form.sendWhatsapp
                            onToggled: (on) => form.sendWhatsapp = on
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("الشروط", "Conditions")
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
                            // Tab leaves the conditions for the buttons instead of typing a tab.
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
                                border.color: noteField.activeFocus ? Theme.raffleRose : Theme.surfaceBorder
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
                objectName: "saveRaffleButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                tint: Theme.raffleRose
                iconName: "check"
                text: Tr.t("حفظ الجائزة", "Save prize")
                focusPolicy: Qt.StrongFocus
                onClicked: root.save()
                Keys.onReturnPressed: root.save()
                Keys.onEnterPressed: root.save()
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
