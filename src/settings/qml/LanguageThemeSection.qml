import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// "Language & Theme": the interface language, the theme and the number-and-date style, each
// stored at once; a value changed elsewhere (a sync) shows at once.
// The delegates and the badge reach their own control by id.
// qmllint disable unqualified
SettingsSectionCard {
    id: root
    objectName: "languageThemeSection"

    component Choice: ColumnLayout {
        id: choice
        property string label
        property string iconName
        property var choices: []
        property string current
        signal chosen(string value)
        Layout.fillWidth: true
        spacing: Theme.spacingXs
        function indexOf(value) {
            for (let i = 0; i < choice.choices.length; ++i)
                if (choice.choices[i].value === value)
                    return i
            return -1
        }
        RowLayout {
            spacing: Theme.spacingS
            AppIcon { name: choice.iconName; size: 16; color: Theme.accent }
            Text {
                textFormat: Text.PlainText
                text: choice.label
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
            }
        }
        AppComboBox {
            id: box
            objectName: choice.objectName + "Box"
            Layout.fillWidth: true
            model: choice.choices
            textRole: "text"
            valueRole: "value"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            implicitHeight: 46
            currentIndex: choice.indexOf(choice.current)
            background: Rectangle {
                radius: Theme.fieldRadius + 2
                color: Theme.fieldFill
                border.width: box.activeFocus ? 2 : 1
                border.color: box.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: 12
                rightPadding: 12
                text: box.displayText
                color: Theme.text
                font: box.font
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
            }
            indicator: AppIcon {
                x: box.mirrored ? 12 : box.width - width - 12
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-down"
                size: 18
                color: Theme.muted
            }
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                width: box.width
                highlighted: box.highlightedIndex === row.index
                background: Rectangle {
                    color: row.highlighted ? Theme.hover
                                           : (row.index === box.currentIndex ? Theme.alpha(Theme.accent, 0.08) : Theme.card)
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: row.modelData.text
                    color: Theme.text
                    font: box.font
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
            }
            popup.background: Rectangle {
                radius: Theme.fieldRadius
                color: Theme.card
                border.color: Theme.cardBorder
            }
            onActivated: (index) => {
                const value = choice.choices[index].value
                // The shown choice follows the stored value again, whatever the setter did.
                box.currentIndex = Qt.binding(() => choice.indexOf(choice.current))
                if (value.length > 0)
                    choice.chosen(value)
            }
        }
    }

    Choice {
        objectName: "appLanguage"
        label: Tr.t("لغة التطبيق", "App language")
        iconName: "globe"
        choices: SettingsOps.languageChoices
        current: Workshop.settings.regional.appLanguage
        onChosen: (value) => Workshop.regional.updateAppLanguage(value)
    }
    Choice {
        objectName: "themeMode"
        label: Tr.t("نمط الثيم", "Theme mode")
        iconName: "moon"
        choices: SettingsOps.themeChoices
        current: Workshop.settings.appearance.themePreference
        onChosen: (value) => Workshop.appearance.updateThemePreference(value)
    }
    Choice {
        objectName: "numberDate"
        label: Tr.t("الأرقام والتاريخ (اختياري)", "Numbers & date style (optional)")
        iconName: "hash"
        choices: SettingsOps.numberDateChoices
        current: Workshop.settings.regional.numberDateFormatPreference
        onChosen: (value) => Workshop.regional.updateNumberDateFormatPreference(value)
    }
}
