import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A calculator field: the label above, then one line read left to right with its icon at the
// start and its currency at the end. Enter moves on, as the done action of a form does.
Column {
    id: root
    property string label
    property string suffix
    property string iconName
    property alias text: input.text
    property alias input: input
    signal edited(string text)
    signal tapped()

    spacing: Theme.spacingS

    Label {
        textFormat: Text.PlainText
        width: root.width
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
        width: root.width
        // Numbers keep their own direction in every language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        horizontalAlignment: TextInput.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        color: Theme.text
        selectByMouse: true
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        leftPadding: 44
        rightPadding: suffixLabel.implicitWidth + 24
        topPadding: 12
        bottomPadding: 12
        onTextEdited: root.edited(text)
        onPressed: root.tapped()
        onAccepted: input.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: input.activeFocus ? Theme.success : Theme.surfaceBorder
        }
        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: input.activeFocus ? Theme.success : Theme.muted
        }
        Label {
            id: suffixLabel
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: root.suffix
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Bold
            color: Theme.muted
        }
    }
}
