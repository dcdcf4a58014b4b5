import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One prize draw of the Prizes pane: its title, prize and status, the chips of its period,
// participants, winners and greeting, its two rules, the note, the winners, and its actions.
SoftCard {
    id: root
    required property double campaignId
    required property string title
    required property string prize
    required property string statusText
    required property color statusColor
    required property string periodText
    required property string eligibleText
    required property string winnersCountText
    required property bool sendWhatsapp
    required property string repairsRule
    required property string purchasesRule
    required property string note
    required property var winnerNames
    required property bool isDrawn
    required property bool canOpenWheel
    signal wheelRequested()
    signal editRequested()
    signal deleteRequested()

    padding: 16

    component RuleRow: RowLayout {
        id: rule
        property string iconName
        property string text
        Layout.fillWidth: true
        spacing: Theme.spacingM
        AppIcon { name: rule.iconName; size: 15; color: Theme.muted }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: rule.text
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.textSecondary
        }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radiusL
                color: Theme.alpha(Theme.raffleRose, Theme.isDark ? 0.24 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "gift"; size: 20; color: Theme.raffleRose }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "raffleTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    color: Theme.titleText
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.prize
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                objectName: "raffleStatus"
                Layout.alignment: Qt.AlignTop
                implicitWidth: statusLabel.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: Theme.alpha(root.statusColor, Theme.isDark ? 0.26 : 0.13)
                Label {
                    id: statusLabel
                    textFormat: Text.PlainText
                    objectName: "raffleStatusText"
                    anchors.centerIn: parent
                    text: root.statusText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                    color: root.statusColor
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DiscountChip { objectName: "periodChip"; iconName: "calendar"; text: root.periodText; tint: Theme.discountBlue; leftToRight: true }
            DiscountChip { objectName: "eligibleChip"; iconName: "users"; text: root.eligibleText; tint: Theme.sky }
            DiscountChip { objectName: "winnersChip"; iconName: "badge-check"; text: root.winnersCountText; tint: Theme.raffleRose }
            DiscountChip {
                objectName: "whatsappChip"
                visible: root.sendWhatsapp
                iconName: "message-circle"
                text: Tr.t("تهنئة واتساب", "WhatsApp greeting")
                tint: Theme.success
            }
        }
        RuleRow { objectName: "repairsRule"; iconName: "wrench"; text: root.repairsRule }
        RuleRow { objectName: "purchasesRule"; iconName: "cart-plus"; text: root.purchasesRule }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.note.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.note
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
        }
        Flow {
            objectName: "winnerChips"
            Layout.fillWidth: true
            visible: root.winnerNames.length > 0
            spacing: Theme.spacingM
            Repeater {
                model: root.winnerNames
                delegate: DiscountChip {
                    required property string modelData
                    iconName: "badge-check"
                    text: modelData
                    tint: Theme.success
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "wheelButton"
                tint: Theme.raffleRose
                iconName: "gift"
                text: root.isDrawn ? Tr.t("عرض الفائزين", "View winners") : Tr.t("اختيار الفائز", "Pick winner")
                enabled: root.canOpenWheel
                focusPolicy: Qt.StrongFocus
                onClicked: root.wheelRequested()
            }
            Item { Layout.fillWidth: true }
            PillIconButton {
                objectName: "editButton"
                iconName: "edit-pen"
                tint: Theme.discountBlue
                tooltip: Tr.t("تعديل", "Edit")
                enabled: !root.isDrawn
                focusPolicy: Qt.StrongFocus
                onClicked: root.editRequested()
            }
            PillIconButton {
                objectName: "deleteButton"
                iconName: "trash-can"
                tint: Theme.danger
                tooltip: Tr.t("حذف", "Delete")
                focusPolicy: Qt.StrongFocus
                onClicked: root.deleteRequested()
            }
        }
    }
}
