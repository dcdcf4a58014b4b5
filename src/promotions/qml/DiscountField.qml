import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A labelled field of the coupon form and the distribution sheet: the label above, a leading
// icon, one line. Enter moves on to the next field, as Tab does.
ColumnLayout {
    id: root
    property string label
    property string iconName
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias input: input
    property int inputHints: Qt.ImhNone
    property color tint: Theme.discountPurple
    signal edited(string text)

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
        elide: Text.ElideRight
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
        onAccepted: {
            const next = input.nextItemInFocusChain(true);
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason);
        }
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: input.activeFocus ? root.tint : Theme.surfaceBorder
        }
        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: input.activeFocus ? root.tint : Theme.muted
        }
    }
}
