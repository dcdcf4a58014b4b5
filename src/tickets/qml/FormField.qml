import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A labelled input of the device form: icon, text, the message of the last save's check
// under it. Enter moves to the next control, as the form is filled top to bottom.
ColumnLayout {
    id: root
    property alias text: input.text
    property string label
    property string iconName
    property string error
    property bool multiline: false
    property int inputMethodHints: Qt.ImhNone
    property alias input: input
    // A money field: an amount beyond what the store keeps to the cent is noted under it.
    property bool money: false
    // Enter moves on to the next control; off, Enter only says `accepted` (a dialog's one
    // field, whose Enter confirms and whose refusal keeps the keyboard there).
    property bool movesOnEnter: true
    readonly property bool typedRefused: limitNote.refused
    signal edited(string text)
    signal accepted(string text)

    Layout.fillWidth: true
    spacing: Theme.spacingXs

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.label
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
        font.weight: Font.DemiBold
        color: Theme.textSecondary
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }
    TextField {
        id: input
        objectName: root.objectName.length > 0 ? root.objectName + "Input" : ""
        Layout.fillWidth: true
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        color: Theme.text
        placeholderTextColor: Theme.muted
        selectByMouse: true
        inputMethodHints: root.inputMethodHints
        // Paddings are physical while the icon's anchor mirrors with the reading direction.
        leftPadding: root.iconName.length > 0 && !Tr.isRightToLeft ? 40 : 12
        rightPadding: root.iconName.length > 0 && Tr.isRightToLeft ? 40 : 12
        horizontalAlignment: Text.AlignLeft
        Accessible.name: root.label
        background: Rectangle {
            implicitHeight: 44
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 2 : 1
            border.color: root.error.length > 0 || limitNote.refused ? Theme.alert
                                                : input.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        AppIcon {
            visible: root.iconName.length > 0
            name: root.iconName
            size: 18
            color: input.activeFocus ? Theme.accent : Theme.muted
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
        }
        onTextEdited: root.edited(text)
        Keys.onReturnPressed: (event) => root.moveOn(event)
        Keys.onEnterPressed: (event) => root.moveOn(event)
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.error.length > 0
        text: root.error
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelSmall
        color: Theme.alert
        horizontalAlignment: Text.AlignLeft
    }

    MoneyLimitNote {
        id: limitNote
        objectName: root.objectName.length > 0 ? root.objectName + "LimitNote" : ""
        Layout.fillWidth: true
        // The error line already says it when the save's check found the same.
        typed: root.money && root.error.length === 0 ? input.text : ""
    }

    function moveOn(event) {
        event.accepted = true;
        root.accepted(input.text);
        if (!root.movesOnEnter)
            return;
        const next = input.nextItemInFocusChain(true);
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason);
    }
}
