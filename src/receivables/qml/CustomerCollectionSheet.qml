pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The collection of one payment over the customer's pending tickets: the amount, equal or
// manual distribution with its live figures, the checks. It closes with the draft for the
// details page to record, or with nothing; it writes nothing itself.
AppPage {
    id: root
    objectName: "customerCollectionSheet"
    property string customerName
    property string customerPhone

    CustomerCollectionState {
        id: sheet
        objectName: "sheetState"
        operations: CustomerOps
    }
    Component.onCompleted: {
        sheet.open(root.customerName, root.customerPhone);
        amountField.input.forceActiveFocus();
        amountField.input.selectAll();
    }
    onCustomerPhoneChanged: sheet.open(root.customerName, root.customerPhone)
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    function submit() {
        if (sheet.submit())
            root.close(sheet.draft);
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: panel.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SoftCard {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            width: Math.min(scroller.width - 40, 680)
            padding: 22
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
                        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "file-text"; size: 22; color: Theme.accent }
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("إنشاء سند قبض", "Create Collection Receipt")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                    PillIconButton {
                        objectName: "closeButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        Accessible.name: tooltip
                        onClicked: root.close()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: info.implicitHeight + 20
                    radius: Theme.radiusXl
                    color: Theme.raised
                    ColumnLayout {
                        id: info
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingXs
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.customerLine
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            color: Theme.text
                            elide: Text.ElideRight
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "totalLine"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.totalLine
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.textSecondary
                        }
                    }
                }
                ExpenseField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: Tr.t("المبلغ المسدد", "Paid amount")
                    iconName: "banknote"
                    inputHints: Qt.ImhFormattedNumbersOnly
                    money: true
                    text: sheet.amountText
                    onEdited: (text) => sheet.amountText = text
                    onAccepted: root.submit()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    ActionButton {
                        objectName: "equalChoice"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        primary: sheet.method === 0
                        text: Tr.t("تسديد بالتساوي", "Equal distribution")
                        onClicked: sheet.method = 0
                    }
                    ActionButton {
                        objectName: "manualChoice"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        primary: sheet.method === 1
                        text: Tr.t("توزيع يدوي", "Manual distribution")
                        onClicked: sheet.method = 1
                    }
                }
                ActionButton {
                    objectName: "suggestButton"
                    Layout.fillWidth: true
                    visible: sheet.method === 1
                    primary: false
                    iconName: "sparkles"
                    text: Tr.t("اقتراح تعبئة بالتساوي", "Suggest equal distribution")
                    onClicked: sheet.suggestEqual()
                }
                Repeater {
                    model: sheet.rows
                    delegate: Rectangle {
                        id: ticketRow
                        required property var modelData
                        objectName: "ticketRow"
                        Layout.fillWidth: true
                        visible: sheet.method === 1 || ticketRow.modelData.hasShare
                        implicitHeight: rowColumn.implicitHeight + 20
                        radius: Theme.radiusXl
                        color: Theme.raised
                        border.width: 1
                        border.color: Theme.surfaceBorder
                        ColumnLayout {
                            id: rowColumn
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: Theme.spacingM
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingL
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacingXxs
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        text: ticketRow.modelData.title
                                        elide: Text.ElideRight
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodyMedium
                                        font.weight: Font.Bold
                                        color: Theme.text
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        text: ticketRow.modelData.remainingLine
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.bodySmall
                                        color: Theme.muted
                                    }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "shareText"
                                    visible: sheet.method === 0
                                    text: ticketRow.modelData.shareText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.Black
                                    color: Theme.success
                                }
                            }
                            ExpenseField {
                                id: shareField
                                objectName: "shareField"
                                Layout.fillWidth: true
                                visible: sheet.method === 1
                                label: Tr.t("المسدد لهذا الجهاز", "Paid for this device")
                                iconName: "banknote"
                                inputHints: Qt.ImhFormattedNumbersOnly
                                money: true
                                text: ticketRow.modelData.fieldText
                                onEdited: (text) => {
                                    sheet.setTicketAmount(ticketRow.modelData.rowId, text);
                                    shareField.text = sheet.ticketAmount(ticketRow.modelData.rowId);
                                }
                                onAccepted: root.submit()
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "summaryBox"
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 20
                    radius: Theme.radiusXl
                    readonly property color tone: sheet.isBalanced ? Theme.success : Theme.caution
                    color: Theme.alpha(tone, Theme.isDark ? 0.18 : 0.10)
                    border.width: 1
                    border.color: Theme.alpha(tone, 0.45)
                    ColumnLayout {
                        id: summary
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingXs
                        Label {
                            textFormat: Text.PlainText
                            objectName: "enteredLine"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.enteredLine
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.text
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "distributedLine"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.distributedLine
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "errorText"
                    Layout.fillWidth: true
                    visible: sheet.errorText.length > 0
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: sheet.errorText
                    color: Theme.alert
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    ActionButton {
                        objectName: "cancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        primary: false
                        tint: Theme.textSecondary
                        text: Tr.t("إلغاء", "Cancel")
                        onClicked: root.close()
                    }
                    ActionButton {
                        objectName: "createReceiptButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconName: "check"
                        text: Tr.t("إنشاء السند", "Create receipt")
                        onClicked: root.submit()
                        Keys.onReturnPressed: root.submit()
                    }
                }
            }
        }
    }
}
