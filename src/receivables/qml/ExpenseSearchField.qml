import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Receivables

// The search box of the expenses page. Every change writes the whole text to the shared
// query at once; the box is emptied whenever the query trims to nothing, and the clear
// button shows from the first character that is not a space.
TextField {
    id: root
    required property ExpensesPageState pageState

    // The last query shows again when the page opens anew.
    Component.onCompleted: root.text = root.pageState.searchQuery
    function followQuery() {
        const shown = root.pageState.searchBoxText(root.text);
        if (shown !== root.text)
            root.text = shown;
    }
    placeholderText: Tr.t("بحث بالعنوان أو القسم أو الملاحظة", "Search title, category, or note")
    placeholderTextColor: Theme.alpha(Theme.muted, 0.9)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium
    color: Theme.text
    selectByMouse: true
    inputMethodHints: Qt.ImhNoPredictiveText
    EnterKey.type: Qt.EnterKeySearch
    horizontalAlignment: Text.AlignLeft
    leftPadding: 44
    rightPadding: 44
    topPadding: 12
    bottomPadding: 12

    // A query that is already " " does not change again, so the box follows every edit too.
    onTextEdited: {
        root.pageState.searchQuery = root.text;
        follow.restart();
    }

    // After the key's edit is finished: a text set while the field still handles the key
    // would be overwritten by it.
    Timer { id: follow; interval: 0; onTriggered: root.followQuery() }

    Connections {
        target: root.pageState
        function onSearchQueryChanged() {
            follow.restart();
        }
    }

    background: Rectangle {
        radius: Theme.fieldRadius + 4
        color: Theme.card
        border.width: root.activeFocus ? 1.6 : 1
        border.color: root.activeFocus ? Theme.caution : Theme.surfaceBorder
    }
    AppIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 18
        color: Theme.muted
    }
    PillIconButton {
        objectName: "clearSearchButton"
        visible: root.pageState.canClearSearch
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        iconName: "x"
        tint: Theme.textSecondary
        tooltip: Tr.t("مسح", "Clear")
        Accessible.name: tooltip
        onClicked: {
            root.text = "";
            root.pageState.clearSearch();
        }
    }
}
