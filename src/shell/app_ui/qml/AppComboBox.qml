pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The app's drop-down. Its list opens in the window's overlay, outside the page and so outside
// its mirroring: the list mirrors on its own, so its items read from the right in Arabic and
// Kurdish as the field does.
ComboBox {
    id: control
    font.family: Theme.fontFamily
    // The field, its list and its arrow in the theme's colours, whatever window it is in.
    palette.button: Theme.fieldFill
    palette.dark: Theme.textSecondary
    palette.window: Theme.card
    palette.base: Theme.card
    palette.light: Theme.card
    palette.midlight: Theme.alpha(Theme.accent, 0.10)
    palette.text: Theme.text
    palette.windowText: Theme.text
    palette.buttonText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onColour

    // An item of the list in the theme's colours: the list's popup takes no palette from the
    // field, so the style's own item would paint the system's light colours in the dark theme.
    delegate: ItemDelegate {
        id: option
        required property var model
        required property int index
        width: ListView.view ? ListView.view.width : control.width
        text: control.textRole ? (Array.isArray(control.model) ? option.model.modelData[control.textRole]
                                                               : option.model[control.textRole])
                               : option.model.modelData
        highlighted: control.highlightedIndex === option.index
        hoverEnabled: control.hoverEnabled
        font: control.font
        contentItem: Text {
            text: option.text
            textFormat: Text.PlainText
            font.family: option.font.family
            font.pixelSize: option.font.pixelSize
            font.weight: control.currentIndex === option.index ? Font.DemiBold : Font.Normal
            color: Theme.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
        }
        background: Rectangle {
            implicitHeight: 40
            color: option.highlighted || option.down ? Theme.alpha(Theme.accent, 0.14) : Theme.transparent
        }
    }

    popup: Popup {
        y: control.height
        width: control.width
        height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                         control.Window.height - topMargin - bottomMargin)
        topMargin: 6
        bottomMargin: 6
        padding: 1
        contentItem: ListView {
            objectName: "comboList"
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: Theme.radiusS
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
        }
    }
}
