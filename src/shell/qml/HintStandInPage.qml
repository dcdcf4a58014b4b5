import QtQuick
import Korvanta.AppUi.Items
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The first-launch hint; its start button stores the time it was seen and the gate moves on.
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
                text: Tr.t("أهلاً بك في كورفانتا", "Welcome to Korvanta")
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
                text: Tr.t("سجّل الأجهزة والعملاء وقطع الغيار من مكان واحد، وتنقّل بين الأقسام من القائمة الجانبية.",
                           "Record devices, customers and spare parts in one place, and move between sections from the side menu.")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleSmall
                color: Theme.textSecondary
            }
            Item { Layout.preferredHeight: 22 }
            AppButton {
                objectName: "startButton"
                Layout.fillWidth: true
                text: Tr.t("ابدأ", "Start")
                iconName: "sparkles"
                onClicked: consent.markStartupHintSeen()
            }
        }
    }
}
