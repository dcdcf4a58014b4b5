import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// "Country & Currency": the country card (its picker), the manual-currency switch, the
// currency card (its picker) while it is on, the preview of an amount, a note.
SettingsSectionCard {
    id: root
    objectName: "countrySection"

    component PickCard: Rectangle {
        id: card
        property string title
        property string subtitle
        property bool outlined: false
        property Component leading: null
        signal tapped()
        Layout.fillWidth: true
        implicitHeight: cardRow.implicitHeight + 24
        radius: Theme.radiusXxl
        color: cardArea.containsMouse ? Theme.hover : Theme.alpha(Theme.accent, 0.07)
        border.width: card.activeFocus ? 2 : (card.outlined ? 1 : 0)
        border.color: card.activeFocus ? Theme.accent : Theme.surfaceBorder
        activeFocusOnTab: true
        Keys.onReturnPressed: card.tapped()
        Keys.onSpacePressed: card.tapped()
        Accessible.role: Accessible.Button
        Accessible.name: card.title
        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: Theme.spacingXl
            Loader { sourceComponent: card.leading }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.title
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.subtitle
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            AppIcon { name: "chevron-down"; size: 18; color: Theme.muted }
        }
        MouseArea {
            id: cardArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
        }
    }

    PickCard {
        objectName: "countryCard"
        title: SettingsOps.region.countryName
        subtitle: SettingsOps.region.countryLine
        leading: Text { textFormat: Text.PlainText; text: SettingsOps.region.countryFlag; font.pixelSize: 30 }
        onTapped: countryPicker.openFor(Workshop.settings.regional.countryCode)
    }
    SwitchRow {
        objectName: "manualCurrencySwitch"
        Layout.topMargin: 8
        title: Tr.t("تخصيص العملة يدويًا", "Manual currency selection")
        hint: Workshop.settings.regional.manualCurrencyEnabled
              ? Tr.t("تم تفعيل العملة اليدوية وستبقى ثابتة عند تغيير الدولة", "Manual currency is active and stays fixed when country changes")
              : Tr.t("العملة الحالية تتبع الدولة المختارة", "Current currency follows selected country")
        checked: Workshop.settings.regional.manualCurrencyEnabled
        onToggled: (on) => Workshop.regional.updateManualCurrencyEnabled(on)
    }
    PickCard {
        objectName: "currencyCard"
        visible: Workshop.settings.regional.manualCurrencyEnabled
        Layout.topMargin: 4
        outlined: true
        title: SettingsOps.region.currencyCardTitle
        subtitle: SettingsOps.region.currencyCardSubtitle
        leading: Rectangle {
            implicitWidth: 38
            implicitHeight: 38
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, 0.14)
            AppIcon { anchors.centerIn: parent; name: "dollar-coin"; size: 20; color: Theme.accent }
        }
        onTapped: currencyPicker.openFor(Workshop.settings.regional.currencyCode)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "currencyPreview"
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: SettingsOps.region.currencyPreview
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        horizontalAlignment: Text.AlignLeft
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: Theme.spacingM
        AppIcon { name: "seal-check"; size: 18; color: Theme.accent }
        Text {
            Layout.fillWidth: true
            text: Tr.t("التغييرات تحفظ تلقائياً وتُطبّق فوراً", "Changes are saved automatically in real time")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    CountryPickerSheet {
        id: countryPicker
        parent: Overlay.overlay
        onPicked: (code) => Workshop.regional.updateCountrySelection(code)
    }
    CurrencyPickerSheet {
        id: currencyPicker
        parent: Overlay.overlay
        onPicked: (code) => Workshop.regional.updateManualCurrencyCode(code)
    }
}
