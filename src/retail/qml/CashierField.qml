import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A labelled text field of the cashier. Enter moves on to the next field and never submits
// anything: a code a scanner types here must not close a sale.
ColumnLayout {
    id: root
    property alias text: input.text
    property alias input: input
    property string label
    property string hint
    property string iconName
    property bool multiLine: false
    // The message of the last refused save, or a note on what is typed; shown under the field.
    property string error
    // A money field: an amount beyond what the store keeps to the cent is noted under it.
    property bool money: false
    readonly property bool typedRefused: limitNote.refused
    signal edited(string text)

    spacing: Theme.spacingXs
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.label.length > 0
        horizontalAlignment: Text.AlignLeft
        text: root.label
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
        font.weight: Font.DemiBold
        color: Theme.textSecondary
    }
    TextField {
        id: input
        objectName: root.objectName.length > 0 ? root.objectName + "Input" : ""
        Layout.fillWidth: true
        Layout.preferredHeight: root.multiLine ? 72 : implicitHeight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        color: Theme.text
        placeholderText: root.hint
        placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
        selectByMouse: true
        leftPadding: root.iconName.length > 0 && !input.LayoutMirroring.enabled ? 42 : 14
        rightPadding: root.iconName.length > 0 && input.LayoutMirroring.enabled ? 42 : 14
        topPadding: 11
        bottomPadding: 11
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: root.multiLine ? Text.AlignTop : Text.AlignVCenter
        onTextEdited: root.edited(text)
        Keys.onReturnPressed: (event) => { event.accepted = true; input.nextItemInFocusChain(true).forceActiveFocus(); }
        Keys.onEnterPressed: (event) => { event.accepted = true; input.nextItemInFocusChain(true).forceActiveFocus(); }
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: root.error.length > 0 || limitNote.refused ? Theme.alert
                        : input.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        AppIcon {
            visible: root.iconName.length > 0
            anchors.left: parent.left
            anchors.leftMargin: 13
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
        wrapMode: Text.Wrap
        text: root.error
        color: Theme.alert
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelSmall
    }
    MoneyLimitNote {
        id: limitNote
        objectName: root.objectName.length > 0 ? root.objectName + "LimitNote" : ""
        Layout.fillWidth: true
        // The error line already says it when the save's check found the same.
        typed: root.money && root.error.length === 0 ? input.text : ""
    }
}
