import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One coupon of the Discounts page: its title, customer and status, the four chips, the
// validity, the minimum and the note, and its actions.
SoftCard {
    id: root
    required property double couponId
    required property string title
    required property string subtitle
    required property string statusText
    required property color statusColor
    required property string code
    required property string discountText
    required property string targetText
    required property string usesLeftText
    required property string validText
    required property string minimumText
    required property string note
    required property bool isUsable
    required property bool isActive
    signal useRequested()
    signal copyRequested()
    signal toggleRequested()
    signal editRequested()
    signal deleteRequested()

    padding: 16

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radiusL
                color: Theme.alpha(Theme.discountPurple, Theme.isDark ? 0.24 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "ticket-percent"; size: 20; color: Theme.discountPurple }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "couponTitle"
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
                    objectName: "couponSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.subtitle
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                objectName: "couponStatus"
                Layout.alignment: Qt.AlignTop
                implicitWidth: statusLabel.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: Theme.alpha(root.statusColor, Theme.isDark ? 0.26 : 0.13)
                Label {
                    id: statusLabel
                    textFormat: Text.PlainText
                    objectName: "couponStatusText"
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
            DiscountChip { objectName: "codeChip"; iconName: "tag"; text: root.code; tint: Theme.discountPurple; leftToRight: true }
            DiscountChip { objectName: "discountChip"; iconName: "ticket-percent"; text: root.discountText; tint: Theme.success }
            DiscountChip { objectName: "targetChip"; iconName: "chevron-right"; text: root.targetText; tint: Theme.discountBlue }
            DiscountChip { objectName: "usesChip"; iconName: "repeat"; text: root.usesLeftText; tint: Theme.discountOrange }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.validText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.textSecondary
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.minimumText.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.minimumText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.textSecondary
        }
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
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "useButton"
                tint: Theme.success
                iconName: "check"
                text: Tr.t("استخدام", "Use")
                enabled: root.isUsable
                focusPolicy: Qt.StrongFocus
                onClicked: root.useRequested()
            }
            Item { Layout.fillWidth: true }
            PillIconButton {
                objectName: "copyButton"
                iconName: "copy"
                tint: Theme.discountPurple
                tooltip: Tr.t("نسخ الرمز", "Copy code")
                focusPolicy: Qt.StrongFocus
                onClicked: root.copyRequested()
            }
            PillIconButton {
                objectName: "toggleButton"
                iconName: root.isActive ? "pause-bars" : "play"
                tint: Theme.discountOrange
                tooltip: root.isActive ? Tr.t("إيقاف", "Pause") : Tr.t("تفعيل", "Activate")
                focusPolicy: Qt.StrongFocus
                onClicked: root.toggleRequested()
            }
            PillIconButton {
                objectName: "editButton"
                iconName: "edit-pen"
                tint: Theme.discountBlue
                tooltip: Tr.t("تعديل", "Edit")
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
