import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Desktop

// "Settings": the sections the features add (SettingsSections), each an entry with a summary
// line that opens the section in a dialog.
DesktopUtilityFrame {
    id: root
    objectName: "settingsPane"
    // The shell around the pane when it loaded the pane as its entry's page.
    property PaneHost host: null

    iconName: "settings"
    accent: Theme.settingsTone
    title: Tr.t("الإعدادات", "Settings")
    subtitle: Tr.t("بيانات المحل والطباعة", "Workshop details and printing")

    // Opens the section of that key ("printSettings") in its dialog; false when none has it.
    function openSection(key) { return sectionList.open(key) }

    Repeater {
        model: SettingsSectionList { id: sectionList }
        delegate: DesktopPaneCard {
            id: card
            required property string key
            required property string titleAr
            required property string titleEn
            required property string icon
            required property bool themeAccent
            required property string summary
            required property string page
            required property SettingsSectionList list
            readonly property color tone: card.themeAccent ? Theme.accent : Theme.settingsTone
            function openSheet() { sheet.open() }

            width: parent ? parent.width : 0
            Rectangle {
                objectName: card.key + "Entry"
                width: parent.width
                implicitHeight: entryRow.implicitHeight + 28
                radius: Theme.radiusXxl
                color: entryArea.containsMouse || entryArea.activeFocus ? Theme.hover : Theme.raised
                border.color: entryArea.activeFocus ? Theme.accent : Theme.surfaceBorder
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t(card.titleAr, card.titleEn)
                RowLayout {
                    id: entryRow
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: Theme.spacingXxl
                    Rectangle {
                        width: 44; height: 44; radius: Theme.radiusXl
                        color: Theme.alpha(card.tone, 0.14)
                        AppIcon { anchors.centerIn: parent; name: card.icon; size: 22; color: card.tone }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: Tr.t(card.titleAr, card.titleEn)
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textTitleLarge
                            font.weight: Font.ExtraBold
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: card.key + "Summary"
                            Layout.fillWidth: true
                            text: card.summary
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
                    activeFocusOnTab: true
                    onClicked: card.openSheet()
                    Keys.onReturnPressed: card.openSheet()
                    Keys.onSpacePressed: card.openSheet()
                }
            }

            SectionSheetDialog {
                id: sheet
                objectName: card.key + "Sheet"
                parent: Overlay.overlay
                iconName: card.icon
                title: Tr.t(card.titleAr, card.titleEn)
                section: Qt.createComponent(card.page)
            }
            Connections {
                target: card.list
                function onOpenRequested(key) {
                    if (key === card.key)
                        card.openSheet()
                }
            }
        }
    }
}
