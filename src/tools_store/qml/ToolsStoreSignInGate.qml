import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The signed-out screen: the store needs the cloud session of the sync account.
Flickable {
    id: root
    readonly property bool busy: ToolsStoreClient.isCloudBusy

    contentWidth: width
    contentHeight: Math.max(height, card.implicitHeight + 40)
    clip: true

    SoftCard {
        id: card
        width: Math.min(520, root.width - 40)
        x: (root.width - width) / 2
        y: Math.max(20, (root.contentHeight - implicitHeight) / 2)
        padding: 24
        contentItem: ColumnLayout {
            spacing: Theme.spacingXl
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 64
                height: 64
                radius: Theme.radiusTile
                color: Theme.alpha(ToolsStorePalette.selection, 0.12)
                AppIcon { anchors.centerIn: parent; name: "store"; size: 30; color: ToolsStorePalette.selection }
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("سجّل الدخول لفتح المتجر", "Sign in to open the store")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("استخدم حساب Google أو Apple نفسه المرتبط بالمزامنة للوصول إلى رصيد حسابك وطلباتك.",
                           "Use the same Google or Apple account linked to sync to access your balance and orders.")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
            AppButton {
                id: signInButton
                objectName: "signInButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                tint: ToolsStorePalette.selection
                enabled: !root.busy
                iconName: root.busy ? "" : "user-check"
                text: Tr.t("تسجيل الدخول بواسطة Google", "Sign in with Google")
                onClicked: ToolsStoreClient.signIn()
                Spinner {
                    visible: root.busy
                    size: 18
                    color: Theme.textOnAccent
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                }
            }
        }
    }
}
