import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One open balance: the source tile, the party, the source line and the remaining pill; the
// title and subtitle; the three amounts; then Payment, WhatsApp and the source button.
SoftCard {
    id: root
    required property string partyName
    required property string metaLine
    required property string title
    required property string subtitle
    required property string totalText
    required property string paidText
    required property string remainingText
    required property color accent
    required property string icon
    required property string sourceIcon
    required property string sourceTooltip
    required property bool canWhatsApp
    // The accent as ink: the slate of external debts is lightened on the dark theme to read.
    readonly property color ink: Theme.isDark ? Qt.lighter(root.accent, 1.7) : root.accent
    signal paymentRequested()
    signal whatsAppRequested()
    signal sourceRequested()

    padding: 16
    contentItem: ColumnLayout {
        spacing: Theme.spacingXl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radiusXl
                color: Theme.alpha(root.accent, 0.12)
                AppIcon { anchors.centerIn: parent; name: root.icon; size: 22; color: root.ink }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "partyName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.partyName
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.metaLine
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Rectangle {
                Layout.preferredHeight: 30
                Layout.preferredWidth: pill.implicitWidth + 20
                radius: 15
                color: Theme.alpha(root.accent, 0.12)
                Label {
                    id: pill
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.remainingText
                    color: root.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Black
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.subtitle
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                wrapMode: Text.Wrap
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            DebtAmountChip { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("الإجمالي", "Total"); value: root.totalText }
            DebtAmountChip { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("المدفوع", "Paid"); value: root.paidText }
            DebtAmountChip {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Tr.t("المتبقي", "Remaining")
                value: root.remainingText
                tint: root.ink
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "paymentButton"
                Layout.fillWidth: true
                tint: root.accent
                iconName: "plus-circle"
                text: Tr.t("تسجيل دفعة", "Payment")
                onClicked: root.paymentRequested()
            }
            PillIconButton {
                objectName: "whatsAppButton"
                iconName: "message-circle"
                tint: Theme.success
                tooltip: Tr.t("واتساب", "WhatsApp")
                enabled: root.canWhatsApp
                opacity: enabled ? 1 : 0.4
                onClicked: root.whatsAppRequested()
            }
            PillIconButton {
                objectName: "sourceButton"
                iconName: root.sourceIcon
                tint: Theme.textSecondary
                tooltip: root.sourceTooltip
                onClicked: root.sourceRequested()
            }
        }
    }
}
