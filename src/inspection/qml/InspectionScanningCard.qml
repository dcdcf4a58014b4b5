import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// Shown while a scan runs, in place of the report; the lines do not track progress.
SoftCard {
    id: root
    padding: 20

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.spacingXl
        RowLayout {
            spacing: Theme.spacingXl
            Spinner { size: 24; color: Theme.inspectionBlue }
            Text {
                Layout.fillWidth: true
                text: Tr.t("جارٍ فحص الجهاز عبر ADB", "Scanning device over ADB")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
        }
        Repeater {
            model: [Tr.t("قراءة معلومات النظام والبطارية", "Reading system and battery data"),
                    Tr.t("تحليل التخزين والذاكرة والمعالج", "Analyzing storage, RAM, and CPU"),
                    Tr.t("فحص الأمان والصلاحيات والتطبيقات", "Checking security, permissions, and apps"),
                    Tr.t("تجهيز أقسام الفحص", "Preparing check sections")]
            delegate: RowLayout {
                required property string modelData
                spacing: Theme.spacingL
                Rectangle { width: 7; height: 7; radius: 3.5; color: Theme.inspectionBlue }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: parent.modelData
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
}
