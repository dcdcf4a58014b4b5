import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// Shown instead of the page while no cloud session exists: one button that starts the Google
// sign-in, disabled while a cloud operation runs.
Flickable {
    id: root
    property bool wide: false
    readonly property real sideMargin: wide ? 48 : 20

    contentWidth: width
    contentHeight: Math.max(height, gateCard.height + 48)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    SoftCard {
        id: gateCard
        objectName: "gateCard"
        width: Math.min(420, root.width - 2 * root.sideMargin)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(24, (root.height - height) / 2)
        padding: 24

        Column {
            width: parent.width
            spacing: 18
            KorvantaLogoMark { size: 46; framed: true; anchors.horizontalCenter: parent.horizontalCenter }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("قم بتسجيل الدخول أولاً", "Please sign in first")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                color: Theme.titleText
            }
            AbstractButton {
                id: signInButton
                objectName: "signInButton"
                width: parent.width
                height: 56
                enabled: !CompatibilityOps.isCloudBusy
                focusPolicy: Qt.StrongFocus
                Accessible.name: label.text
                onClicked: CompatibilityOps.signInToGoogleDrive()
                Keys.onReturnPressed: signInButton.clicked()
                Keys.onEnterPressed: signInButton.clicked()
                background: Rectangle {
                    radius: Theme.radiusXxl
                    color: Theme.sky
                    opacity: signInButton.enabled ? 1 : 0.55
                    border.width: signInButton.visualFocus ? 2 : 0
                    border.color: Theme.titleText
                }
                contentItem: Row {
                    spacing: Theme.spacingL
                    anchors.centerIn: parent
                    Rectangle {
                        visible: signInButton.enabled
                        width: 26; height: 26; radius: 7
                        color: Theme.onColour
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            anchors.centerIn: parent
                            text: "G"
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMedium
                            font.weight: Font.Black
                            color: Theme.sky
                        }
                    }
                    Spinner {
                        visible: !signInButton.enabled
                        size: 20
                        color: Theme.onColour
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        id: label
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: signInButton.enabled ? Tr.t("تسجيل الدخول بواسطة Google", "Sign in with Google")
                                                   : Tr.t("جارٍ فتح Google…", "Opening Google…")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyLarge
                        font.weight: Font.Bold
                        color: Theme.onColour
                    }
                }
            }
        }
    }
}
