import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings
import Korvanta.Settings.Update

// "Desktop Update": the updater's state and the found release, its notes, the download's
// progress and the four actions (check and install, check, download, open the link). A build
// that starts no installer (every platform but Windows) says its updates come with its package
// and offers none of them.
SettingsSectionCard {
    id: root
    objectName: "desktopUpdateSection"
    // The release's own fields are read through `info` alone: `hasInfo` may follow a new
    // release before `info` does.
    readonly property var info: DesktopUpdateOps.desktopUpdateInfo
    readonly property bool hasInfo: DesktopUpdateOps.hasDesktopUpdateInfo
    readonly property bool installs: DesktopUpdateOps.installsUpdates
    readonly property bool busy: DesktopUpdateOps.isCheckingDesktopUpdate || DesktopUpdateOps.download.running
    readonly property color statusColor: DesktopUpdateOps.desktopUpdateStatusColor

    component MetaRow: RowLayout {
        id: row
        property string label
        property string value
        Layout.fillWidth: true
        visible: row.value.trim().length > 0
        spacing: Theme.spacingL
        Text {
            textFormat: Text.PlainText
            text: row.label
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.value
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            font.weight: Font.Bold
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
        }
    }

    Rectangle {
        objectName: "updateStatusBox"
        Layout.fillWidth: true
        implicitHeight: statusColumn.implicitHeight + 28
        radius: Theme.radiusXxl
        color: Theme.isDark ? Theme.alpha(Theme.textOnAccent, 0.04) : Theme.raised
        border.width: 1
        border.color: Theme.surfaceBorder
        ColumnLayout {
            id: statusColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: Theme.spacingM
            RowLayout {
                spacing: Theme.spacingXl
                Rectangle {
                    implicitWidth: 42
                    implicitHeight: 42
                    radius: Theme.radiusL
                    color: Theme.alpha(root.statusColor, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        name: root.hasInfo ? "download-circle" : "smartphone"
                        size: 22
                        color: root.statusColor
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Text {
                        text: Tr.t("حالة التحديث", "Update status")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Bold
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "updateStatusLabel"
                        Layout.fillWidth: true
                        text: root.installs ? DesktopUpdateOps.desktopUpdateStatusLabel
                                            : DesktopUpdateOps.packagedUpdatesText
                        color: root.statusColor
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
            MetaRow { label: Tr.t("النسخة الحالية", "Current version"); value: SettingsOps.appVersionText }
            MetaRow {
                objectName: "availableVersionRow"
                label: Tr.t("النسخة المتوفرة", "Available version")
                value: DesktopUpdateOps.availableVersionText
            }
            MetaRow { label: Tr.t("حجم الملف", "File size"); value: DesktopUpdateOps.desktopUpdateSizeLabel }
            MetaRow {
                objectName: "publishedRow"
                label: Tr.t("تاريخ النشر", "Published")
                value: root.info ? root.info.publishedAt : ""
            }
        }
    }

    ColumnLayout {
        objectName: "releaseNotes"
        Layout.fillWidth: true
        visible: DesktopUpdateOps.releaseNotes.length > 0
        spacing: Theme.spacingS
        Text {
            text: Tr.t("ملاحظات الإصدار", "Release notes")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleSmall
            font.weight: Font.Bold
        }
        Repeater {
            model: DesktopUpdateOps.releaseNotes
            delegate: RowLayout {
                id: note
                required property string modelData
                Layout.fillWidth: true
                spacing: Theme.spacingM
                AppIcon { name: "check"; size: 16; color: Theme.accent }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: note.modelData
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }

    ColumnLayout {
        objectName: "downloadProgress"
        Layout.fillWidth: true
        visible: DesktopUpdateOps.download.running
        spacing: Theme.spacingS
        ProgressBar {
            id: bar
            Layout.fillWidth: true
            from: 0
            to: 1
            value: Math.max(0, Math.min(1, DesktopUpdateOps.download.progress))
            indeterminate: !DesktopUpdateOps.download.hasTotal
            background: Rectangle {
                implicitHeight: 8
                radius: Theme.radiusXs
                color: Theme.alpha(Theme.accent, 0.15)
            }
            contentItem: Item {
                implicitHeight: 8
                Rectangle {
                    width: bar.indeterminate ? parent.width * 0.3 : bar.visualPosition * parent.width
                    height: parent.height
                    radius: Theme.radiusXs
                    color: Theme.accent
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "downloadProgressLabel"
            text: DesktopUpdateOps.download.progressLabel
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
        }
    }

    AppButton {
        objectName: "installInternallyButton"
        Layout.fillWidth: true
        visible: root.installs
        text: Tr.t("فحص وتثبيت داخلياً", "Check and update internally")
        iconName: "refresh"
        enabled: !root.busy
        onClicked: DesktopUpdateOps.startInternalDesktopUpdate()
    }
    AppButton {
        objectName: "checkButton"
        Layout.fillWidth: true
        visible: root.installs
        tint: Theme.settingsTone
        text: DesktopUpdateOps.isCheckingDesktopUpdate ? Tr.t("جارٍ الفحص...", "Checking...")
                                                       : Tr.t("فحص رابط التحميل اليدوي", "Check manual download link")
        iconName: DesktopUpdateOps.isCheckingDesktopUpdate ? "" : "refresh"
        enabled: !root.busy
        onClicked: DesktopUpdateOps.checkWithFeedback()
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 14
            visible: DesktopUpdateOps.isCheckingDesktopUpdate
            size: 16
            strokeWidth: 2
            color: Theme.textOnAccent
        }
    }
    AppButton {
        objectName: "downloadManuallyButton"
        Layout.fillWidth: true
        visible: root.installs && root.hasInfo
        text: DesktopUpdateOps.download.running ? Tr.t("جارٍ التحميل...", "Downloading...")
                                                          : Tr.t("تحميل المثبت يدوياً", "Download installer manually")
        iconName: DesktopUpdateOps.download.running ? "" : "download-circle"
        enabled: !DesktopUpdateOps.download.running
        onClicked: DesktopUpdateOps.downloadInstallerManually()
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 14
            visible: DesktopUpdateOps.download.running
            size: 16
            strokeWidth: 2
            color: Theme.textOnAccent
        }
    }
    AppButton {
        objectName: "openDownloadLinkButton"
        Layout.fillWidth: true
        visible: root.installs && root.hasInfo
        outlined: true
        text: Tr.t("فتح رابط التحميل", "Open download link")
        iconName: "link"
        enabled: !DesktopUpdateOps.download.running
        onClicked: DesktopUpdateOps.openDownloadPage(root.info ? root.info.url : "")
    }
}
