import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A one-line field of the directory dialogs: a leading icon and a hint.
TextField {
    id: input
    property string iconName

    Layout.fillWidth: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium
    color: Theme.text
    placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
    selectByMouse: true
    // The icon sits at the start of the field, so its room swaps sides right to left.
    leftPadding: input.LayoutMirroring.enabled ? 14 : 44
    rightPadding: input.LayoutMirroring.enabled ? 44 : 14
    topPadding: 12
    bottomPadding: 12
    horizontalAlignment: Text.AlignLeft

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: input.activeFocus ? 1.6 : 1
        border.color: input.activeFocus ? Theme.accent : Theme.surfaceBorder
    }
    AppIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: input.iconName
        size: 18
        color: input.activeFocus ? Theme.accent : Theme.muted
    }
}
