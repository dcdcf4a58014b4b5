import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A date of the form as a light tile: icon, caption above the value, and, when `clearable`, a
// small clear mark at the end. The mark clears; anywhere else opens the picker.
AbstractButton {
    id: root
    property string iconName: "calendar"
    property string caption
    property string value
    property bool clearable: false
    signal cleared()

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: 64
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: caption + " " + value
    padding: 12

    background: Rectangle {
        radius: Theme.radiusXl
        color: root.hovered ? Theme.alpha(Theme.accent, 0.06) : Theme.raised
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? Theme.accent : Theme.surfaceBorder
    }
    contentItem: RowLayout {
        spacing: Theme.spacingL
        Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: Theme.radiusM
            color: Theme.alpha(Theme.accent, 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 18; color: Theme.accent }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.caption
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.muted
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                textFormat: Text.PlainText
                objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
                Layout.fillWidth: true
                text: root.value
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        PillIconButton {
            objectName: root.objectName.length > 0 ? root.objectName + "Clear" : ""
            visible: root.clearable
            implicitWidth: 30
            implicitHeight: 30
            iconName: "x"
            tint: Theme.muted
            tooltip: Tr.t("مسح", "Clear")
            onClicked: root.cleared()
        }
    }
}
