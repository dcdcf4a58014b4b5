import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The settings page: the header card, the eleven tiles with their live summaries, the about
// card. A tile opens its section in the section sheet (the page's own three, or the one a
// feature registered under the tile's key), or its outside page. Shown in the shell's
// settings pane and, with a title bar, as a page of its own.
// The sections are built by the sheet's loader and reach this page by id.
// qmllint disable unqualified
AppPage {
    id: root
    objectName: "settingsPage"
    // Opens the desktop update's sheet once, right after the first frame.
    property bool openDesktopUpdateOnStart: false
    readonly property alias form: form

    SettingsPageState {
        id: form
        operations: SettingsOps
        availableWidth: root.width
    }
    // Edits still waiting for their save are stored now, without a message.
    Component.onDestruction: form.close()
    // Once, after the first frame; a page gone before it never opens the sheet.
    property bool updateSheetPending: root.openDesktopUpdateOnStart
    Connections {
        target: root.Window.window
        enabled: root.updateSheetPending
        function onFrameSwapped() {
            root.updateSheetPending = false
            root.openTile("desktopUpdate")
        }
    }

    // Runs the tile of `key` as a tap would; false when no tile has the key.
    function openTile(key) {
        const tiles = SettingsOps.tiles
        for (let i = 0; i < tiles.length; ++i) {
            if (tiles[i].key === key) {
                root.runTile(tiles[i])
                return true
            }
        }
        return false
    }
    // The tile's title in the language of this moment.
    function tileTitle(key) {
        const tiles = SettingsOps.tiles
        for (let i = 0; i < tiles.length; ++i) {
            if (tiles[i].key === key)
                return tiles[i].title
        }
        return ""
    }
    function runTile(tile) {
        if (tile.kind === "officialPage") {
            SettingsOps.openOfficialFacebookPage()
            return
        }
        if (tile.kind === "unavailable") {
            SettingsOps.reportUnavailable()
            return
        }
        // The privacy tile's page is pushed as a page of its own.
        if (tile.kind === "section" && tile.key === "privacyPolicy") {
            Navigator.push(tile.page, {}, {})
            return
        }
        if (tile.key === "workshop")
            form.syncWorkshopFields()
        sheet.objectName = tile.key + "Sheet"
        sheet.iconName = tile.icon
        // Bound to the tile, not copied from it: a language changed in the open sheet (the
        // language sheet itself) turns its title too.
        const key = tile.key
        sheet.title = Qt.binding(() => root.tileTitle(key))
        if (tile.kind === "section")
            sheet.section = Qt.createComponent(tile.page)
        else if (tile.key === "workshop")
            sheet.section = workshopSection
        else if (tile.key === "languageTheme")
            sheet.section = languageSection
        else
            sheet.section = countrySection
        sheet.open()
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 14 + 26
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: 18
            y: 14
            width: scroller.width - 36
            spacing: form.isTwoColumn ? 14 : 12

            SoftCard {
                objectName: "settingsHeader"
                width: body.width
                RowLayout {
                    width: parent.width
                    spacing: Theme.spacingXl
                    Rectangle {
                        implicitWidth: 42
                        implicitHeight: 42
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.accent, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "sliders"; size: 21; color: Theme.accent }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Tr.t("إعدادات التطبيق", "App Settings")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }

            Flow {
                id: grid
                objectName: "settingsGrid"
                width: body.width
                spacing: Theme.spacingXl
                Repeater {
                    model: SettingsOps.tileKeys
                    delegate: SettingsCategoryTile {
                        id: tileItem
                        required property int index
                        readonly property var tile: SettingsOps.tiles[tileItem.index]
                        objectName: tileItem.tile.key + "Tile"
                        width: form.isTwoColumn ? form.itemWidth : grid.width
                        icon: tileItem.tile.icon
                        title: tileItem.tile.title
                        subtitle: tileItem.tile.summary
                        busy: tileItem.tile.busy
                        leading: tileItem.tile.key === "officialPage" ? facebookBadge : null
                        onTapped: root.runTile(tileItem.tile)
                    }
                }
                SoftCard {
                    objectName: "settingsAbout"
                    width: form.isTwoColumn ? form.itemWidth : grid.width
                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingL
                        RowLayout {
                            spacing: Theme.spacingL
                            AppIcon { name: "info"; size: 20; color: Theme.accent }
                            Text {
                                text: Tr.t("عن التطبيق", "About")
                                color: Theme.titleText
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.titleSmall
                                font.weight: Font.Bold
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: Tr.t("رقم النسخة", "Version")
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                horizontalAlignment: Text.AlignLeft
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "settingsVersion"
                                text: SettingsOps.appVersionText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: Tr.t("طوّر بواسطة", "Developed by")
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                horizontalAlignment: Text.AlignLeft
                            }
                            Text {
                                text: "Tamsel"
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: facebookBadge
        Rectangle {
            implicitWidth: 38
            implicitHeight: 38
            radius: Theme.radiusL
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.accent }
                GradientStop { position: 1; color: UiRules.towardBlack(Theme.accent, 0.25) }
            }
            Text {
                anchors.centerIn: parent
                text: "f"
                color: Theme.onColour
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Black
            }
        }
    }

    SectionSheetDialog {
        id: sheet
        parent: Overlay.overlay
    }
    Component {
        id: workshopSection
        WorkshopSection { form: root.form }
    }
    Component {
        id: languageSection
        LanguageThemeSection {}
    }
    Component {
        id: countrySection
        CountrySection {}
    }
}
