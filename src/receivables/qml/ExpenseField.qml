import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A labelled field of the expense forms: the label above, a leading icon, one line or a few.
ColumnLayout {
    id: root
    property string label
    property string iconName
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias input: input
    property alias validator: input.validator
    property int inputHints: Qt.ImhNone
    // The message of the last refused save; shown under the field.
    property string error
    // A money field: an amount beyond what the store keeps to the cent is noted under it.
    property bool money: false
    readonly property bool typedRefused: limitNote.refused
    signal edited(string text)
    signal accepted()

    spacing: Theme.spacingS

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: root.label
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelLarge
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
        inputMethodHints: root.inputHints
        leftPadding: input.LayoutMirroring.enabled ? 14 : 44
        rightPadding: input.LayoutMirroring.enabled ? 44 : 14
        topPadding: 12
        bottomPadding: 12
        horizontalAlignment: Text.AlignLeft
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: root.error.length > 0 || limitNote.refused ? Theme.alert
                        : input.activeFocus ? Theme.caution : Theme.surfaceBorder
        }
        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: input.activeFocus ? Theme.caution : Theme.muted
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
        font.pixelSize: Theme.bodySmall
    }
    MoneyLimitNote {
        id: limitNote
        objectName: root.objectName.length > 0 ? root.objectName + "LimitNote" : ""
        Layout.fillWidth: true
        // The error line already says it when the save's check found the same.
        typed: root.money && root.error.length === 0 ? input.text : ""
    }
}
