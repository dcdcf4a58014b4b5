import QtQuick
import Korvanta.AppUi.Items
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The privacy consent a new installation answers before anything else. Accepting stores
// the acceptance time; the gate moves on by itself.
AppPage {
    id: root

    StartupConsent {
        id: consent
        workshop: Workshop
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.backgroundTop }
            GradientStop { position: 1; color: Theme.backgroundBottom }
        }
    }

    SoftCard {
        anchors.centerIn: parent
        width: Math.min(520, root.width - 2 * Metrics.pageHorizontalPadding(root.width))
        padding: 28

        ColumnLayout {
            width: parent.width
            spacing: 0

            KorvantaLogoMark {
                Layout.alignment: Qt.AlignHCenter
                size: 72
                framed: true
            }
            Item { Layout.preferredHeight: 18 }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("سياسة الخصوصية", "Privacy policy")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textDisplaySmall
                font.weight: Font.Black
                color: Theme.titleText
            }
            Item { Layout.preferredHeight: 12 }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.45
                text: Tr.t("تُحفظ بيانات ورشتك على هذا الجهاز. باستخدامك كورفانتا فإنك توافق على سياسة الخصوصية.",
                           "Your workshop's data is kept on this computer. By using Korvanta you agree to the privacy policy.")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleSmall
                color: Theme.textSecondary
            }
            Item { Layout.preferredHeight: 16 }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: points.implicitHeight + 24
                radius: Theme.radiusXxl
                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.10 : 0.07)
                border.width: 1
                border.color: Theme.alpha(Theme.accent, 0.22)

                ColumnLayout {
                    id: points
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: Theme.spacingM
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        AppIcon { name: "lock"; size: 18; color: Theme.accent }
                        Label {
                            Layout.fillWidth: true
                            text: Tr.t("بياناتك محفوظة محلياً على جهازك", "Your data stays on your computer")
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textBody
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL
                        AppIcon { name: "shield-check"; size: 18; color: Theme.accent }
                        Label {
                            Layout.fillWidth: true
                            text: Tr.t("لا نشارك بياناتك مع أي جهة", "We never share your data")
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textBody
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 22 }
            AppButton {
                objectName: "acceptButton"
                Layout.fillWidth: true
                text: Tr.t("موافقة ومتابعة", "Accept and continue")
                iconName: "badge-check"
                onClicked: consent.acceptPrivacyPolicy()
            }
        }
    }
}
