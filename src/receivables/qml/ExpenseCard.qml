import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One expense: its recurrence tile, heading and category, the amount, three facts, the note
// and the Edit, Pause or Activate, and Delete actions.
SoftCard {
    id: root
    required property double expenseId
    required property string heading
    required property string categoryName
    required property string amountText
    required property string unitIcon
    required property string recurrenceLabel
    required property string dueText
    required property bool isActive
    required property string note
    signal editRequested()
    signal activeToggleRequested(bool active)
    signal deleteRequested()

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
                color: Theme.alpha(Theme.caution, Theme.isDark ? 0.2 : 0.12)
                AppIcon { anchors.centerIn: parent; name: root.unitIcon; size: 22; color: Theme.caution }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "expenseHeading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.heading
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.categoryName
                    color: Theme.figureLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Rectangle {
                Layout.preferredHeight: 32
                Layout.preferredWidth: amount.implicitWidth + 24
                radius: Theme.radiusXxl
                color: Theme.alpha(Theme.caution, Theme.isDark ? 0.2 : 0.12)
                Label {
                    id: amount
                    textFormat: Text.PlainText
                    objectName: "expenseAmount"
                    anchors.centerIn: parent
                    text: root.amountText
                    color: Theme.caution
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Black
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            ExpenseInfoChip { objectName: "recurrenceChip"; iconName: root.unitIcon; text: root.recurrenceLabel; tint: Theme.caution }
            ExpenseInfoChip { objectName: "dueChip"; iconName: "calendar"; text: root.dueText; tint: Theme.slate }
            ExpenseInfoChip {
                objectName: "activeChip"
                iconName: root.isActive ? "check-badge" : "pause-bars"
                text: root.isActive ? Tr.t("فعّال", "Active") : Tr.t("متوقف", "Inactive")
                tint: root.isActive ? Theme.success : Theme.standardGrey
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "expenseNote"
            Layout.fillWidth: true
            visible: root.note.length > 0
            horizontalAlignment: Text.AlignLeft
            text: root.note
            color: Theme.figureLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "editExpenseButton"
                Layout.fillWidth: true
                outlined: true
                tint: Theme.caution
                iconName: "edit-pen"
                text: Tr.t("تعديل", "Edit")
                onClicked: root.editRequested()
            }
            PillIconButton {
                objectName: "toggleExpenseButton"
                iconName: root.isActive ? "pause-bars" : "play"
                tint: root.isActive ? Theme.standardGrey : Theme.success
                tooltip: root.isActive ? Tr.t("إيقاف", "Pause") : Tr.t("تفعيل", "Activate")
                Accessible.name: tooltip
                onClicked: root.activeToggleRequested(!root.isActive)
            }
            PillIconButton {
                objectName: "deleteExpenseButton"
                iconName: "trash-can"
                tint: Theme.danger
                tooltip: Tr.t("حذف", "Delete")
                Accessible.name: tooltip
                onClicked: root.deleteRequested()
            }
        }
    }
}
