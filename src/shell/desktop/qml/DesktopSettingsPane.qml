import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Printing
import Korvanta.Reports.Workflow

// "Settings": the sections of the installation's settings, each an entry with a summary line
// that opens the section in a dialog.
DesktopUtilityFrame {
    id: root
    objectName: "settingsPane"

    iconName: "settings"
    accent: Theme.settingsTone
    title: Tr.t("الإعدادات", "Settings")
    subtitle: Tr.t("بيانات المحل والطباعة", "Workshop details and printing")

    function openPrintSettings() { printSheet.open() }
    function openAiWorkflowSettings() { aiWorkflowSheet.open() }

    PrintingSettingsState { id: printing }

    DesktopPaneCard {
        width: parent.width
        Rectangle {
            id: printEntry
            objectName: "printSettingsEntry"
            width: parent.width
            implicitHeight: entryRow.implicitHeight + 28
            radius: 16
            color: entryArea.containsMouse ? Theme.hover : Theme.raised
            border.color: Theme.surfaceBorder
            RowLayout {
                id: entryRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14
                Rectangle {
                    width: 44; height: 44; radius: 14
                    color: Theme.alpha(root.accent, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "printer"; size: 22; color: root.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: Tr.t("إعدادات الطباعة", "Print Settings")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textTitleLarge
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "printSettingsSummary"
                        Layout.fillWidth: true
                        text: printing.printSettingsSummary
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textNote
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppIcon {
                    name: "chevron-right"
                    mirror: Tr.isRightToLeft
                    size: 20
                    color: Theme.muted
                }
            }
            MouseArea {
                id: entryArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.openPrintSettings()
            }
        }
    }

    // Until the settings page has its own section list, the workflow analysis's switch is
    // reached from here.
    DesktopPaneCard {
        width: parent.width
        Rectangle {
            objectName: "aiWorkflowSettingsEntry"
            width: parent.width
            implicitHeight: aiRow.implicitHeight + 28
            radius: 16
            color: aiArea.containsMouse || aiArea.activeFocus ? Theme.hover : Theme.raised
            border.color: aiArea.activeFocus ? Theme.accent : Theme.surfaceBorder
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("مدير سير العمل الذكي", "AI Workflow Orchestrator")
            RowLayout {
                id: aiRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14
                Rectangle {
                    width: 44; height: 44; radius: 14
                    color: Theme.alpha(Theme.accent, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "sparkles"; size: 22; color: Theme.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: Tr.t("مدير سير العمل الذكي", "AI Workflow Orchestrator")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textTitleLarge
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "aiWorkflowSummary"
                        Layout.fillWidth: true
                        text: Workshop.togetherAiEnabled ? Tr.t("مدعوم بالذكاء", "AI Powered")
                                                         : Tr.t("مدير سير العمل الذكي معطّل حالياً", "AI workflow orchestrator is currently disabled")
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textNote
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppIcon {
                    name: "chevron-right"
                    mirror: Tr.isRightToLeft
                    size: 20
                    color: Theme.muted
                }
            }
            MouseArea {
                id: aiArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                onClicked: root.openAiWorkflowSettings()
                Keys.onReturnPressed: root.openAiWorkflowSettings()
                Keys.onSpacePressed: root.openAiWorkflowSettings()
            }
        }
    }

    SectionSheetDialog {
        id: printSheet
        objectName: "printSettingsSheet"
        parent: Overlay.overlay
        iconName: "printer"
        title: Tr.t("إعدادات الطباعة", "Print Settings")
        section: Component { PrintingSettingsSection {} }
    }

    SectionSheetDialog {
        id: aiWorkflowSheet
        objectName: "aiWorkflowSettingsSheet"
        parent: Overlay.overlay
        iconName: "sparkles"
        title: Tr.t("مدير سير العمل الذكي", "AI Workflow Orchestrator")
        section: Component { AiWorkflowSettingsSection {} }
    }
}
