import QtQuick

// The source tabs of the debts page in a row that scrolls sideways; a tap reports the tab's
// source (-1 for "All"), the page keeps the selection.
Flickable {
    id: root
    // source, label, count, icon, accent, selected.
    property var options: []
    signal sourceChosen(int source)

    implicitHeight: 46 + 8
    contentWidth: tabsRow.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Right to left the first tab sits at the row's right end: start the view there.
    function alignStart() {
        root.contentX = root.LayoutMirroring.enabled ? Math.max(0, root.contentWidth - root.width) : 0;
    }
    onContentWidthChanged: root.alignStart()
    onWidthChanged: root.alignStart()

    Row {
        id: tabsRow
        spacing: 8
        Repeater {
            model: root.options
            delegate: DebtFilterTab {
                required property var modelData
                required property int index
                objectName: "debtTab" + index
                label: modelData.label
                count: modelData.count
                iconName: modelData.icon
                accent: modelData.accent
                selected: modelData.selected
                // qmllint disable unqualified
                onClicked: root.sourceChosen(modelData.source)
                // qmllint enable unqualified
            }
        }
    }
}
