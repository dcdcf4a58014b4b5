import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A product-code field for keyboard-like barcode scanners: the scanner types the code and
// ends it with Enter, which hands the code over as `scanned` with the caret after it. The
// point of sale and the spare-part form share it; the desktop has no camera button.
ColumnLayout {
    id: root
    property alias text: input.text
    property alias input: input
    property string label
    property string hint
    signal edited(string text)
    signal scanned(string code)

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
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        color: Theme.text
        placeholderText: root.hint
        placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
        selectByMouse: true
        // The icon, the placeholder and any button a user of the field adds follow the field's
        // own direction: a code field set left to right inside a right-to-left page keeps its
        // icon, its room and its caret on the same side.
        LayoutMirroring.childrenInherit: true
        // The icon sits at the start of the field, so its room swaps sides right to left.
        leftPadding: input.LayoutMirroring.enabled ? 14 : 44
        rightPadding: input.LayoutMirroring.enabled ? 44 : 14
        topPadding: 12
        bottomPadding: 12
        horizontalAlignment: Text.AlignLeft
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferLatin
        onTextEdited: root.edited(text)
        onAccepted: {
            input.cursorPosition = input.text.length;
            root.scanned(input.text.trim());
        }
        background: Rectangle {
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: input.activeFocus ? 1.6 : 1
            border.color: input.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        AppIcon {
            objectName: root.objectName.length > 0 ? root.objectName + "Icon" : ""
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "barcode"
            size: 18
            color: input.activeFocus ? Theme.accent : Theme.muted
        }
    }
}
