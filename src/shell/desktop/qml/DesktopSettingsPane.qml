import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Printing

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

    SectionSheetDialog {
        id: printSheet
        objectName: "printSettingsSheet"
        parent: Overlay.overlay
        iconName: "printer"
        title: Tr.t("إعدادات الطباعة", "Print Settings")
        section: Component { PrintingSettingsSection {} }
    }
}
