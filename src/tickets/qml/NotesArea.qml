import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A free-text input of the device form a few lines tall, in the look of its single-line
// inputs. Enter starts a new line here; Tab moves on.
TextArea {
    id: root
    property int lines: 3
    signal edited(string text)

    Layout.fillWidth: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium
    color: Theme.text
    placeholderTextColor: Theme.muted
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    horizontalAlignment: Text.AlignLeft
    padding: 12
    implicitHeight: Math.max(contentHeight, root.lines * fontMetrics.lineSpacing) + topPadding + bottomPadding
    KeyNavigation.priority: KeyNavigation.BeforeItem
    Keys.onTabPressed: (event) => {
        const next = root.nextItemInFocusChain(true);
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason);
        event.accepted = true;
    }
    onTextChanged: if (activeFocus) root.edited(text)
    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Theme.accent : Theme.surfaceBorder
    }
    FontMetrics {
        id: fontMetrics
        font: root.font
    }
}
