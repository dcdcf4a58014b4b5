import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Cloud

// "Backup & Sync" in the settings: the local backup file (export, import after a
// confirmation) and the cloud sync panel (Google sign-in, sync now, the automatic switch and
// the account's deletion).
SoftCard {
    id: root
    objectName: "backupSyncSection"

    component TonalButton: AbstractButton {
        id: button
        property string iconName
        property bool busy: false
        property color tint: Theme.accent
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        implicitHeight: 44
        implicitWidth: Math.max(96, tonalRow.implicitWidth + 24)
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.alpha(button.tint, button.hovered ? 0.2 : 0.13)
            border.width: button.activeFocus ? 2 : 0
            border.color: button.tint
            opacity: button.enabled ? 1 : 0.5
        }
        contentItem: Item {
            RowLayout {
                id: tonalRow
                anchors.centerIn: parent
                spacing: Theme.spacingM
                Spinner { visible: button.busy; size: 18; strokeWidth: 2.2; color: button.tint }
                AppIcon { visible: !button.busy && button.iconName.length > 0; name: button.iconName; size: 18; color: button.tint }
                Text {
                    textFormat: Text.PlainText
                    text: button.text
                    color: button.tint
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.Bold
                }
            }
        }
    }

    component LineText: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSmall
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingXl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            TonalButton {
                objectName: "exportBackupButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "upload"
                text: Tr.t("تصدير", "Export")
                onClicked: CloudOps.backup.exportBackup()
            }
            TonalButton {
                objectName: "importBackupButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "download-circle"
                text: Tr.t("استيراد", "Import")
                // The file is read on a worker: the question opens once its text is there.
                onClicked: CloudOps.backup.importLatestBackup()
            }
        }
        LineText {
            objectName: "backupPathLine"
            text: CloudOps.lines.backupPathLine
            color: Theme.textSecondary
        }

        Rectangle {
            objectName: "cloudSyncPanel"
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 28
            radius: Theme.radiusXxl
            color: Theme.raised
            border.width: 1
            border.color: Theme.surfaceBorder

            ColumnLayout {
                id: panel
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 14
                spacing: Theme.spacingL

                RowLayout {
                    spacing: Theme.spacingL
                    AppIcon {
                        objectName: "cloudIcon"
                        name: "cloud"
                        size: 22
                        color: CloudOps.isCloudSignedIn ? Theme.success : Theme.standardGrey
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Tr.t("المزامنة السحابية (عدة أجهزة)", "Cloud sync (multi-device)")
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textBody
                        font.weight: Font.Bold
                    }
                }
                LineText {
                    objectName: "accountLine"
                    text: CloudOps.lines.accountLine
                    color: Theme.text
                }
                LineText {
                    objectName: "lastSyncLine"
                    text: CloudOps.lines.lastSyncLine
                }
                LineText {
                    objectName: "syncStatusLine"
                    text: CloudOps.lines.syncStatusLabel
                }
                TonalButton {
                    objectName: "signInOutButton"
                    Layout.fillWidth: true
                    enabled: !CloudOps.isCloudBusy
                    busy: CloudOps.isCloudBusy
                    iconName: CloudOps.isCloudSignedIn ? "user-x" : "user-check"
                    text: CloudOps.isCloudSignedIn ? Tr.t("تسجيل الخروج", "Sign out")
                                                   : Tr.t("تسجيل الدخول عبر Google", "Sign in with Google")
                    onClicked: CloudOps.isCloudSignedIn ? CloudOps.requestSignOutFromGoogleDrive()
                                                        : CloudOps.requestSignInToGoogleDrive()
                }
                TonalButton {
                    objectName: "syncNowButton"
                    Layout.fillWidth: true
                    visible: CloudOps.isCloudSignedIn
                    enabled: !CloudOps.isCloudBusy
                    iconName: "refresh"
                    text: Tr.t("مزامنة الآن", "Sync now")
                    onClicked: CloudOps.requestSyncCloudWithDrive()
                }
                SwitchRow {
                    objectName: "autoSyncSwitch"
                    Layout.fillWidth: true
                    enabled: !CloudOps.isCloudBusy
                    iconName: "refresh"
                    title: Tr.t("مزامنة تلقائية", "Auto sync")
                    hint: Tr.t("بعد تسجيل الدخول: تعمل المزامنة بعد التعديلات، وعند عودة التطبيق، ومع فحوصات شبه لحظية",
                               "After sign-in: sync runs after edits, on app resume, and with near-real-time checks")
                    checked: Workshop.settings.cloud.autoCloudSync
                    onToggled: (on) => CloudOps.updateAutoCloudSync(on)
                }
                Rectangle {
                    visible: CloudOps.isCloudSignedIn
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.divider
                }
                Text {
                    visible: CloudOps.isCloudSignedIn
                    Layout.fillWidth: true
                    text: Tr.t("إدارة حساب المزامنة", "Manage sync account")
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textBody
                    font.weight: Font.Bold
                }
                LineText {
                    visible: CloudOps.isCloudSignedIn
                    text: Tr.t("احذف حساب المزامنة ونسخه السحابية نهائياً مع الإبقاء على البيانات في هذا الجهاز.",
                               "Permanently delete the sync account and its cloud copies while keeping data on this device.")
                }
                AppButton {
                    objectName: "deleteAccountButton"
                    visible: CloudOps.isCloudSignedIn
                    Layout.fillWidth: true
                    outlined: true
                    tint: Theme.danger
                    iconName: "trash"
                    enabled: !CloudOps.isCloudBusy
                    text: Tr.t("حذف حساب المزامنة", "Delete sync account")
                    onClicked: deleteDialog.open()
                }
            }
        }
    }

    DeleteSyncAccountDialog {
        id: deleteDialog
        objectName: "deleteSyncAccountDialog"
        parent: Overlay.overlay
        onConfirmed: CloudOps.requestDeleteCloudSyncAccount()
    }

    Connections {
        target: CloudOps.backup
        function onPendingImportChanged() {
            if (CloudOps.backup.pendingImportText.length > 0)
                importDialog.open()
        }
    }

    // The import replaces the whole database: the newest file, its time and its record count
    // are named first.
    Dialog {
        id: importDialog
        objectName: "importBackupDialog"
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(460, (parent ? parent.width : 800) - 32)
        padding: 20
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onRejected: CloudOps.backup.cancelImportLatestBackup()
        onClosed: if (CloudOps.backup.pendingImportText.length > 0) CloudOps.backup.cancelImportLatestBackup()
        background: Rectangle {
            radius: 24
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
        }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            Text {
                textFormat: Text.PlainText
                objectName: "importDialogText"
                Layout.fillWidth: true
                text: CloudOps.backup.pendingImportText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textBody
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Item { Layout.fillWidth: true }
                AppButton {
                    objectName: "importDialogCancel"
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: importDialog.reject()
                }
                AppButton {
                    objectName: "importDialogConfirm"
                    tint: Theme.danger
                    text: Tr.t("استيراد", "Import")
                    onClicked: {
                        CloudOps.backup.confirmImportLatestBackup()
                        importDialog.close()
                    }
                }
            }
        }
    }
}
