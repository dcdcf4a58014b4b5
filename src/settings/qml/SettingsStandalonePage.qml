import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The settings page as a page of its own: a title bar with the WhatsApp support action over
// the page itself.
AppPage {
    id: root
    objectName: "settingsStandalonePage"
    property bool openDesktopUpdateOnStart: false

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: Theme.spacingL
            PillIconButton {
                objectName: "settingsBackButton"
                iconName: "chevron-left"
                tooltip: Tr.t("رجوع", "Back")
                onClicked: root.close()
            }
            Text {
                Layout.fillWidth: true
                text: Tr.t("الإعدادات", "Settings")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
            }
            PillIconButton {
                objectName: "settingsSupportButton"
                iconName: "headphones"
                tooltip: Tr.t("دعم واتساب", "WhatsApp support")
                onClicked: SupportOps.contactSupportWhatsApp("")
            }
        }
        SettingsPage {
            objectName: "settingsPageBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            openDesktopUpdateOnStart: root.openDesktopUpdateOnStart
        }
    }
}
