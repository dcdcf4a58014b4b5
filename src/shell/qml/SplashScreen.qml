import QtQuick
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The start-up screen: logo, name, line and a spinner on the page gradient.
Rectangle {
    id: root
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.backgroundTop }
        GradientStop { position: 1; color: Theme.backgroundBottom }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0

        KorvantaLogoMark {
            objectName: "splashLogo"
            Layout.alignment: Qt.AlignHCenter
            size: 126
            overDark: false
            framed: true
        }
        Item { Layout.preferredHeight: 18 }
        Label {
            objectName: "splashTitle"
            Layout.alignment: Qt.AlignHCenter
            text: Tr.t("كورفانتا", "Korvanta")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textDisplayLarge
            font.weight: Font.Black
            color: Theme.titleText
        }
        Item { Layout.preferredHeight: 6 }
        Label {
            objectName: "splashSubtitle"
            Layout.alignment: Qt.AlignHCenter
            text: Tr.t("إدارة صيانة الموبايلات", "Mobile Repair Management")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textBodyStrong
            color: Theme.muted
        }
        Item { Layout.preferredHeight: 20 }
        Spinner {
            Layout.alignment: Qt.AlignHCenter
            size: 26
            strokeWidth: 2.6
            color: Theme.accent
        }
    }
}
