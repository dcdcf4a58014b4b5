import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The one hint a new installation sees after the consent: where the workshop details, the
// country and the currency are changed. The gate moves on once the press is stored.
AppPage {
    id: root
    objectName: "firstLaunchHintPage"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.backgroundTop }
            GradientStop { position: 1; color: Theme.backgroundBottom }
        }
    }

    SoftCard {
        objectName: "hintCard"
        anchors.centerIn: parent
        width: Math.min(520, root.width - 36)
        padding: 22

        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingXxl
            RowLayout {
                spacing: Theme.spacingL
                AppIcon { name: "sparkles"; size: 26; color: Theme.caution }
                Text {
                    text: Tr.t("تلميح سريع", "Quick Hint")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.ExtraBold
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: hint.implicitHeight + 24
                radius: Theme.radiusXl
                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.10 : 0.07)
                border.width: 1
                border.color: Theme.alpha(Theme.accent, 0.22)
                Text {
                    id: hint
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: Tr.t("يمكنك تغيير بيانات الورشة ( تضهر في الوصل عند الطباعة) والدولة والعملة من الإعدادات (زر الإعدادات أعلى التطبيق).",
                               "You can change workshop info, country, and currency from Settings (the settings button at the top of the app).")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    wrapMode: Text.Wrap
                    lineHeight: 1.35
                    horizontalAlignment: Text.AlignLeft
                }
            }
            AppButton {
                id: startButton
                objectName: "startButton"
                Layout.fillWidth: true
                text: Tr.t("فهمت، ابدأ الآن", "Got it, start now")
                iconName: "chevron-right"
                focus: true
                onClicked: SupportOps.markStartupHintSeen()
                Keys.onReturnPressed: SupportOps.markStartupHintSeen()
            }
        }
    }
}
