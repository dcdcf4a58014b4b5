import QtQuick
import Korvanta.AppUi

// A button whose work takes a while: while busy it reads `busyText`, shows a small spinner
// in place of its icon and takes no press.
AppButton {
    id: root
    property bool busy: false
    property string idleText
    property string busyText: Tr.t("جارٍ الفحص...", "Scanning...")
    property string idleIcon

    text: busy ? busyText : idleText
    iconName: busy ? "" : idleIcon
    enabled: !busy
    // Both sides, so the text stays centred whichever side the spinner mirrors to.
    leftPadding: Theme.controls.buttonPaddingHorizontal + (busy ? 22 : 0)
    rightPadding: Theme.controls.buttonPaddingHorizontal + (busy ? 22 : 0)

    Spinner {
        visible: root.busy
        size: 16
        strokeWidth: 2
        color: root.outlined ? root.tint : Theme.textOnAccent
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: Theme.controls.buttonPaddingHorizontal
    }
}
