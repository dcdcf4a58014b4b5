import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// Asks before the sync account is deleted: only "Delete permanently" says yes; Cancel, Escape
// and a tap outside say no.
AppDialog {
    id: root
    readonly property real windowWidth: parent ? parent.width : 800
    width: Math.min(460, windowWidth - 32)
    anchors.centerIn: parent
    padding: 20

    signal confirmed()

    cornerRadius: 24

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        RowLayout {
            spacing: Theme.spacingXl
            AppIcon { name: "warning"; size: 26; color: Theme.danger }
            Text {
                objectName: "deleteDialogTitle"
                Layout.fillWidth: true
                text: Tr.t("حذف حساب المزامنة", "Delete sync account")
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textHeadingSmall
                font.weight: Font.Black
            }
        }
        Text {
            Layout.fillWidth: true
            text: Tr.t("سيتم حذف حساب المزامنة نهائياً مع كل النسخ السحابية والجلسات والأجهزة المرتبطة.",
                       "Your sync account will be permanently deleted together with all cloud copies, sessions, and linked devices.")
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textBody
        }
        Text {
            Layout.fillWidth: true
            text: Tr.t("ستبقى بيانات الورشة المحلية على هذا الجهاز.", "Local workshop data will remain on this device.")
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textBody
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "deleteDialogCancel"
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.reject()
            }
            AppButton {
                objectName: "deleteDialogConfirm"
                tint: Theme.danger
                text: Tr.t("حذف نهائي", "Delete permanently")
                onClicked: {
                    root.close()
                    root.confirmed()
                }
            }
        }
    }
}
