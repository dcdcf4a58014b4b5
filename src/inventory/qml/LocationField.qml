import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// A one-line text field of the inventory forms: an optional label above, a leading icon, a
// hint, and an error line under it that the state fills when a save is refused.
ColumnLayout {
    id: root
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias input: input
    property string iconName
    property string label
    property string error
    property bool capitals: false
    // A money field: an amount beyond what the store keeps to the cent is noted under it.
    property bool money: false
    readonly property bool typedRefused: limitNote.refused
    signal edited(string text)
    signal accepted()

    spacing: Theme.spacingXs

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.label.length > 0
        horizontalAlignment: Text.AlignLeft
        text: root.label
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
        font.weight: Font.DemiBold
    }
    TextField {
        id: input
        objectName: root.objectName.length > 0 ? root.objectName + "Input" : ""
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
        inputMethodHints: root.capitals ? Qt.ImhUppercaseOnly : Qt.ImhNone
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()

        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: root.error.length > 0 || limitNote.refused ? Theme.alert
                        : input.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: input.activeFocus ? Theme.accent : Theme.muted
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: root.objectName.length > 0 ? root.objectName + "Error" : ""
        Layout.fillWidth: true
        visible: root.error.length > 0
        horizontalAlignment: Text.AlignLeft
        text: root.error
        color: Theme.alert
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
    }
    MoneyLimitNote {
        id: limitNote
        objectName: root.objectName.length > 0 ? root.objectName + "LimitNote" : ""
        Layout.fillWidth: true
        // The error line already says it when the save's check found the same.
        typed: root.money && root.error.length === 0 ? input.text : ""
    }
}
