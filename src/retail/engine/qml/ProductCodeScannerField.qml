import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The product-code field of the product forms: left to right in every language, with a
// button that puts the focus in the field so the next scanner burst lands there. Enter moves
// on to the next field, as a scanner's Enter after the code should.
ProductCodeField {
    id: root
    property string focusTooltip: Tr.t("تفعيل القارئ", "Focus scanner")

    input.LayoutMirroring.enabled: false
    input.rightPadding: 48
    onScanned: root.input.nextItemInFocusChain(true).forceActiveFocus()

    ToolButton {
        objectName: root.objectName.length > 0 ? root.objectName + "FocusButton" : ""
        parent: root.input
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        icon.source: "qrc:/Korvanta/AppUi/icons/keyboard.svg"
        icon.color: Theme.muted
        ToolTip.visible: hovered
        ToolTip.text: root.focusTooltip
        onClicked: root.input.forceActiveFocus()
    }
}
