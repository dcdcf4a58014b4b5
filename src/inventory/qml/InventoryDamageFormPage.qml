pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory
import Korvanta.Inventory.Pickers

// Writes off one damaged part: from stock, or the part a ticket names of its own. The checks
// run when Save is pressed; the page closes only when the damage was stored and otherwise
// keeps every input.
AppPage {
    id: root
    objectName: "inventoryDamageFormPage"
    property double initialItemId: 0
    property double deviceRowId: 0

    InventoryDamageFormState {
        id: form
        objectName: "formState"
        operations: InventoryOps
        onSaved: root.close(true)
    }
    Component.onCompleted: form.loadFor(root.initialItemId, root.deviceRowId)
    // Whoever waits for the form (a ticket's details page) learns it is gone.
    Component.onDestruction: InventoryOps.notifyDamageFormClosed()
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    readonly property color tone: form.resolution === 1 ? Theme.danger : Theme.success

    function save() {
        root.forceActiveFocus();
        form.save();
    }
    function pickItem() {
        if (form.canPickItem())
            partPicker.openWith(form.selectedItemId);
    }

    Flickable {
        anchors.fill: parent
        contentHeight: card.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: card
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            width: Math.min(parent.width - 40, 680)
            padding: 24
            contentItem: ColumnLayout {
                spacing: Theme.spacingXxl
                SheetHandle { Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.danger, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "warning"; size: 22; color: Theme.danger }
                    }
                    Label {
                        objectName: "formTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("تسجيل تلف قطعة", "Record damaged spare part")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        color: Theme.titleText
                        elide: Text.ElideRight
                    }
                    PillIconButton {
                        objectName: "closeButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        onClicked: root.close()
                    }
                }
                Row {
                    objectName: "sourceChips"
                    visible: form.canUseManualPart
                    spacing: Theme.spacingM
                    AppButton {
                        objectName: "devicePartChip"
                        iconName: "smartphone"
                        text: Tr.t("قطعة الجهاز", "Device part")
                        outlined: !form.manualMode
                        onClicked: form.useManualDevicePart()
                    }
                    AppButton {
                        objectName: "fromStockChip"
                        iconName: "box"
                        text: Tr.t("من المخزون", "From stock")
                        outlined: form.manualMode
                        enabled: form.canUseStock
                        onClicked: form.useStock()
                    }
                }
                Rectangle {
                    objectName: "manualPartCard"
                    visible: form.manualMode
                    Layout.fillWidth: true
                    implicitHeight: manualRow.implicitHeight + 24
                    radius: Theme.fieldRadius + 4
                    color: Theme.alpha(Theme.caution, Theme.isDark ? 0.14 : 0.08)
                    border.width: 1
                    border.color: Theme.alpha(Theme.caution, 0.45)
                    RowLayout {
                        id: manualRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: Theme.spacingXl
                        AppIcon { name: "wrench"; size: 22; color: Theme.cautionDeep }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                objectName: "manualPartName"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: form.manualPartName
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Bold
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: form.manualPartDetail
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                            }
                        }
                    }
                }
                InventoryItemSelectorField {
                    objectName: "itemField"
                    visible: !form.manualMode
                    Layout.fillWidth: true
                    enabled: form.hasItems
                    hasItem: form.hasItem
                    title: form.itemTitle
                    detail: form.itemDetail
                    error: form.itemError
                    onTapped: root.pickItem()
                }
                Rectangle {
                    objectName: "linkedDeviceBanner"
                    visible: form.hasDevice
                    Layout.fillWidth: true
                    implicitHeight: linkedRow.implicitHeight + 20
                    radius: Theme.fieldRadius + 4
                    color: Theme.alpha(Theme.shadowTint, Theme.isDark ? 0.2 : 0.1)
                    RowLayout {
                        id: linkedRow
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingL
                        AppIcon { name: "smartphone"; size: 18; color: Theme.shadowTint }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "linkedDeviceText"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: form.linkedDeviceText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "availableNote"
                    Layout.fillWidth: true
                    visible: !form.manualMode && form.hasItem
                    horizontalAlignment: Text.AlignLeft
                    text: form.availableText
                    color: Theme.success
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    LocationField {
                        id: quantityField
                        objectName: "quantityField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: "hash"
                        label: Tr.t("الكمية التالفة", "Damaged qty")
                        input.inputMethodHints: Qt.ImhDigitsOnly
                        text: form.quantityText
                        error: form.quantityError
                        onEdited: (text) => form.quantityText = text
                        onAccepted: costField.input.forceActiveFocus()
                    }
                    LocationField {
                        id: costField
                        objectName: "unitCostField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        iconName: "wallet"
                        label: Tr.t("تكلفة الوحدة", "Unit cost")
                        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        money: true
                        text: form.unitCostText
                        error: form.unitCostError
                        onEdited: (text) => form.unitCostText = text
                        onAccepted: noteField.forceActiveFocus()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("طريقة معالجة التلف", "Damage handling")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.ExtraBold
                }
                Repeater {
                    model: [
                        { title: Tr.t("إرجاع للمورد", "Return to supplier"),
                          line: Tr.t("ينقص من المخزون فقط ولا يخصم من أرباح الورشة", "Deducts stock only and does not reduce workshop profit"),
                          tint: Theme.success, icon: "undo" },
                        { title: Tr.t("يتحملها صاحب المركز", "Workshop owner bears it"),
                          line: Tr.t("ينقص من المخزون ويخصم قيمة التلف من صافي الربح", "Deducts stock and subtracts the damage value from net profit"),
                          tint: Theme.danger, icon: "warning" }
                    ]
                    delegate: Rectangle {
                        id: option
                        required property var modelData
                        required property int index
                        readonly property bool chosen: form.resolution === option.index
                        objectName: "resolutionOption" + option.index
                        Layout.fillWidth: true
                        implicitHeight: optionRow.implicitHeight + 24
                        radius: Theme.fieldRadius + 4
                        color: option.chosen ? Theme.alpha(option.modelData.tint, Theme.isDark ? 0.18 : 0.09)
                             : optionArea.containsMouse ? Theme.hover : Theme.raised
                        border.width: option.chosen ? 1.6 : 1
                        border.color: option.chosen ? option.modelData.tint : Theme.surfaceBorder
                        activeFocusOnTab: true
                        Keys.onSpacePressed: form.resolution = option.index
                        Keys.onReturnPressed: form.resolution = option.index
                        RowLayout {
                            id: optionRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: Theme.spacingXl
                            AppIcon { name: option.modelData.icon; size: 20; color: option.modelData.tint }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: option.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyLarge
                                    font.weight: Font.Bold
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: option.modelData.line
                                    wrapMode: Text.Wrap
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                }
                            }
                            AppIcon {
                                visible: option.chosen
                                name: "badge-check"
                                size: 20
                                color: option.modelData.tint
                            }
                        }
                        MouseArea {
                            id: optionArea
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: form.resolution = option.index
                        }
                    }
                }
                Rectangle {
                    objectName: "summaryBox"
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 28
                    radius: Theme.fieldRadius + 4
                    color: Theme.alpha(root.tone, Theme.isDark ? 0.12 : 0.06)
                    border.width: 1
                    border.color: Theme.alpha(root.tone, 0.4)
                    ColumnLayout {
                        id: summary
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: Theme.spacingS
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("ملخص التلف", "Damage summary")
                            color: root.tone
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleSmall
                            font.weight: Font.ExtraBold
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t("إجمالي قيمة القطع", "Total item value")
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "summaryTotal"
                                text: form.totalText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyLarge
                                font.weight: Font.Black
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t("أثرها على الربح", "Profit impact")
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "summaryImpact"
                                text: form.resolution === 1 ? Tr.t("تخصم من الربح", "Deducted from profit")
                                                            : Tr.t("لا تخصم من الربح", "Not deducted")
                                color: root.tone
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
                PartFormDateRow {
                    objectName: "dateRow"
                    caption: Tr.t("تاريخ التلف", "Damage date")
                    dateText: form.dateText
                    dateIso: form.dateIso
                    firstYear: form.firstYear
                    onPicked: (year, month, day) => form.pickDay(year, month, day)
                }
                TextArea {
                    id: noteField
                    objectName: "noteField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(implicitHeight, 64), 110)
                    placeholderText: Tr.t("سبب التلف / ملاحظة (اختياري)", "Damage reason / note (optional)")
                    placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
                    text: form.note
                    onTextChanged: if (text !== form.note) form.note = text
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    color: Theme.text
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: noteField.activeFocus ? 1.6 : 1
                        border.color: noteField.activeFocus ? Theme.accent : Theme.surfaceBorder
                    }
                }
                AppButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    tint: root.tone
                    enabled: !form.saving
                    iconName: form.saving ? "refresh" : "check"
                    text: form.saving ? Tr.t("جارٍ الحفظ...", "Saving...") : Tr.t("حفظ التلف", "Save damage")
                    onClicked: root.save()
                }
            }
        }
    }

    InventoryPartPicker {
        id: partPicker
        objectName: "partPicker"
        parent: Overlay.overlay
        onPicked: (id) => form.pickItem(id)
    }
}
