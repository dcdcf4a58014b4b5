pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// The first two stages: the overview's header and one card per main category, or the path bar
// and one card per subcategory of the chosen category. Pulling the categories down past their
// top reloads the overview.
Flickable {
    id: root
    required property CompatibilityPageState form
    property bool wide: false
    property real margin: 16
    property bool embedded: false
    property bool divided: false

    readonly property real topPad: root.embedded ? 18 : (root.divided ? 10 : 8)
    readonly property real bottomPad: root.embedded ? 18 : 24
    readonly property var cards: root.divided ? root.form.browse.subCategoryCards : root.form.browse.categoryCards
    readonly property string contentState: root.divided ? (root.cards.length > 0 ? "cards" : "empty")
                                                        : root.form.browse.categoryBrowserState
    readonly property var grid: root.form.measures.grid(column.width, !root.divided)

    objectName: root.divided ? "subCategoryBrowser" : "categoryBrowser"
    contentWidth: width
    contentHeight: column.implicitHeight + root.topPad + root.bottomPad
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    onDragEnded: {
        if (!root.divided && root.contentY < -72 && !root.form.isLoading)
            root.form.loadOverview(true);
    }

    Spinner {
        visible: !root.divided && root.contentY < -24
        size: 22
        strokeWidth: 2.5
        color: root.form.measures.blue
        anchors.horizontalCenter: parent.horizontalCenter
        y: -root.contentY / 2 - 11
    }

    Column {
        id: column
        x: root.margin
        y: root.topPad
        width: root.width - 2 * root.margin

        CompatibilityHeader {
            visible: !root.divided
            width: parent.width
            form: root.form
            desktop: root.wide
            onRefresh: root.form.loadOverview(true)
        }
        CompatibilityPathBar {
            visible: root.divided
            width: parent.width
            title: root.form.browse.selectedCategoryTitle
            parentLabel: Tr.t("التوافقات", "Compatibility")
            asset: root.form.browse.categoryAsset
            accent: root.form.browse.categoryAccent
            onBack: root.form.goBack()
        }
        Item { width: 1; height: 22 }
        CompatibilitySectionHeader {
            width: parent.width
            barColor: root.form.measures.blue
            title: root.divided ? Tr.t("الأقسام الفرعية", "Subcategories") : Tr.t("نوع القطعة", "Part type")
            subtitle: root.divided ? root.form.browse.subCategorySectionSubtitle : root.form.browse.categorySectionSubtitle
        }
        Item { width: 1; height: 12 }

        CompatibilityStatusView {
            visible: root.contentState !== "cards"
            width: parent.width
            height: root.contentState === "loading" ? implicitHeight : 280
            kind: root.contentState
            label: Tr.t("جاري تحميل الأقسام", "Loading categories")
            hasData: root.divided || root.form.summary.hasData
            actionLabel: root.divided ? Tr.t("تحديث البيانات", "Refresh data") : Tr.t("إعادة المحاولة", "Retry")
            onAction: root.form.loadOverview(true)
        }

        Flow {
            objectName: "cardGrid"
            visible: root.contentState === "cards"
            width: parent.width
            spacing: root.grid.spacing
            Repeater {
                model: root.cards
                CompatibilityVisualCard {
                    required property var modelData
                    readonly property bool isFeatured: !root.divided && root.grid.featuredScreens && modelData.key === "screens"
                    objectName: "card_" + modelData.key
                    width: isFeatured ? column.width : root.grid.cardWidth
                    height: root.form.measures.cardHeight(root.wide, isFeatured)
                    featured: isFeatured
                    compact: root.wide
                    accent: modelData.accent
                    asset: modelData.asset
                    title: modelData.title
                    subtitle: modelData.subtitle
                    matchesLabel: modelData.matchesLabel
                    onClicked: root.divided ? root.form.selectSubCategory(modelData.key) : root.form.selectCategory(modelData.key)
                }
            }
        }
    }
}
