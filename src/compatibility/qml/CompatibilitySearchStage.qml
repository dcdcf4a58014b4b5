pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// The last level: the path bar and the search field above the results area, which is the
// prompt, loading, the request error, no results, or the results (one list of cards; on the
// wide desktop pane a list pane beside the detail panel).
Item {
    id: root
    objectName: "searchStage"
    required property CompatibilityPageState form
    property bool wide: false
    property real margin: 16

    function focusSearch() { field.focusInput(); }

    Item {
        id: topBlock
        x: root.margin
        y: 16
        width: root.width - 2 * root.margin
        height: root.wide ? Math.max(pathBar.height, field.implicitHeight) : pathBar.height + 12 + field.implicitHeight

        CompatibilityPathBar {
            id: pathBar
            objectName: "searchPathBar"
            width: root.wide ? (topBlock.width - 16) * 4 / 11 : topBlock.width
            anchors.left: parent.left
            anchors.bottom: root.wide ? parent.bottom : undefined
            title: root.form.browse.selectedLeafTitle
            parentLabel: root.form.browse.stageParentLabel
            asset: root.form.browse.stageAsset
            accent: root.form.browse.stageAccent
            onBack: {
                field.releaseFocus();
                root.form.goBack();
            }
        }
        CompatibilitySearchField {
            id: field
            objectName: "searchField"
            anchors.right: parent.right
            y: root.wide ? topBlock.height - implicitHeight : pathBar.height + 12
            width: root.wide ? topBlock.width - pathBar.width - 16 : topBlock.width
            leafTitle: root.form.browse.selectedLeafTitle
            searching: root.form.isLoading
            text: root.form.searchText
            onEdited: (value) => root.form.searchText = value
            onCleared: root.form.clearSearch()
            onSubmitted: root.form.runSearch(false)
        }
    }

    Item {
        id: results
        objectName: "resultsArea"
        anchors.top: topBlock.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        x: root.margin
        width: root.width - 2 * root.margin
        readonly property string shown: root.form.results.resultsState

        CompatibilityStatusView {
            objectName: "resultsStatus"
            visible: results.shown !== "results"
            anchors.fill: parent
            kind: results.shown
            label: results.shown === "prompt" ? root.form.browse.selectedLeafTitle : Tr.t("جاري البحث عن التوافقات", "Finding matches")
            hasData: root.form.summary.hasData
            actionLabel: Tr.t("مسح البحث", "Clear search")
            onAction: results.shown === "error" ? root.form.runSearch(true) : root.form.clearSearch()
        }

        Component {
            id: cardDelegate
            CompatibilityResultCard {
                required property string rowKey
                required property var model
                title: model.title
                labelLine: model.labelLine
                matchCount: model.matchCount
                visibleMatches: model.visibleMatches
                extraInfo: model.extraInfo
                device: model.device
                width: ListView.view ? ListView.view.width : 0
                accent: root.form.browse.stageAccent
                expanded: root.form.results.expandedRowKey === rowKey
                // The same cards mark the selection in the desktop list pane.
                desktopList: ListView.view !== null && ListView.view.objectName === "paneList"
                onToggled: root.form.results.toggleRecord(rowKey)
            }
        }

        // The result list, below its heading.
        CompatibilityResultsHeading {
            id: listHeading
            visible: list.visible
            width: parent.width
            countText: root.form.results.resultsCountText
            queryText: root.form.results.resultsQueryText
            loading: root.form.isLoading
        }
        ListView {
            id: list
            objectName: "resultList"
            visible: results.shown === "results" && !root.wide
            anchors.top: listHeading.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            spacing: Theme.spacingL
            boundsBehavior: Flickable.DragOverBounds
            model: visible ? root.form.results.records : null
            delegate: cardDelegate
            onDragEnded: {
                if (contentY < originY - 72)
                    root.form.runSearch(true);
            }
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        }

        // The desktop layout: the list pane beside the detail panel.
        Row {
            objectName: "desktopResults"
            visible: results.shown === "results" && root.wide
            anchors.fill: parent
            spacing: Theme.spacingXxxl
            Rectangle {
                id: pane
                objectName: "listPane"
                width: root.form.measures.listPaneWidth(results.width)
                height: parent.height
                radius: Theme.radiusTile
                color: Theme.isDark ? Theme.card : Theme.raised
                border.width: 1
                border.color: Theme.isDark ? Theme.cardBorder : Theme.surfaceBorder
                CompatibilityResultsHeading {
                    id: paneHeading
                    x: 12
                    y: 12
                    width: pane.width - 24
                    countText: root.form.results.resultsCountText
                    queryText: root.form.results.resultsQueryText
                    loading: root.form.isLoading
                }
                Rectangle { id: paneLine; anchors.top: paneHeading.bottom; anchors.topMargin: 10; width: pane.width; height: 1; color: Theme.divider }
                ListView {
                    id: paneList
                    objectName: "paneList"
                    anchors.top: paneLine.bottom
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    x: 10
                    width: pane.width - 20
                    clip: true
                    spacing: Theme.spacingM
                    boundsBehavior: Flickable.DragOverBounds
                    model: root.wide && results.shown === "results" ? root.form.results.records : null
                    delegate: cardDelegate
                    onDragEnded: {
                        if (contentY < originY - 72)
                            root.form.runSearch(true);
                    }
                }
            }
            CompatibilityDetailPanel {
                objectName: "detailPanel"
                width: parent.width - pane.width - 16
                height: parent.height
                form: root.form
                record: root.form.results.selectedRecord
                accent: root.form.browse.stageAccent
            }
        }
    }
}
