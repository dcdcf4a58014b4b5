import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The list's header and cells read the view's ids. Qt 6.4 will not build a list's header as a
// bound component, so the view stays unbound and the linter's unqualified-access check is off
// for it.
// qmllint disable unqualified

// The store itself: the banners and the category navigation, the toolbar with the search and
// the sort-and-filter button, then the service grid (its cells made as they scroll into view)
// or the empty panel. Pulling the list down past its top reloads.
Item {
    id: root
    required property ToolsStorePageState store
    required property bool embedded
    signal openFilters()

    readonly property bool desktop: root.store.layout.isDesktopLayout(root.embedded, root.width)
    readonly property bool wide: root.store.layout.isWideLayout(root.width)
    readonly property real margin: root.store.layout.sideMargin(root.embedded, root.width)
    readonly property real contentWidth: Math.max(0, root.width - 2 * root.margin)
    readonly property int columns: root.store.layout.gridColumns(root.contentWidth, root.desktop, root.wide)

    GridView {
        id: grid
        objectName: "serviceGrid"
        anchors.fill: parent
        anchors.leftMargin: root.margin
        // The last column's gap reaches into the margin.
        anchors.rightMargin: Math.max(0, root.margin - 14)
        cellWidth: Math.floor((root.contentWidth + 14) / root.columns)
        cellHeight: (root.wide ? 282 : 154) + 14
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        model: root.store.services
        // No current card: a current item takes the focus inside the grid, and every letter
        // typed in the search refilters the cards, so the first card would pull the focus out
        // of the search in the header after one letter.
        currentIndex: -1
        onDragEnded: if (grid.verticalOvershoot < -72) root.store.load(true)
        // The overview grows as the reply and its pictures arrive: the list stays at its top
        // until the user scrolls it.
        property bool followsTop: true
        onMovementStarted: grid.followsTop = false
        onMovementEnded: grid.followsTop = grid.atYBeginning
        function keepTop() {
            if (grid.followsTop)
                toTop.restart();
        }
        // After the layout has taken the new sizes.
        Timer {
            id: toTop
            interval: 0
            onTriggered: grid.contentY = grid.originY
        }
        onCountChanged: grid.keepTop()
        Connections {
            target: root.store
            function onServicesChanged() { grid.keepTop(); }
        }

        header: Column {
            width: root.contentWidth
            onHeightChanged: grid.keepTop()
            topPadding: 16
            bottomPadding: 14
            spacing: Theme.spacingXxxl

            // The overview: banners, then the categories.
            ToolsStoreBanners {
                width: parent.width
                visible: root.store.carousel.banners.length > 0
                store: root.store
                desktop: root.desktop
            }
            ToolsStoreBalanceCard {
                objectName: "balanceCard"
                width: parent.width
                account: root.store.account
                compact: root.desktop
            }
            ToolsStoreSectionTitle {
                visible: root.store.categories.rootCategoryCount > 0
                title: Tr.t("الأقسام", "Categories")
                icon: "layers"
                count: root.store.categories.rootCategoryCount
            }
            ToolsStoreCategoryStrip {
                width: parent.width
                visible: root.store.categories.rootCategoryCount > 0
                store: root.store
                desktop: root.desktop
            }
            ToolsStoreSubcategoryLevels {
                width: parent.width
                visible: root.store.categories.rootCategoryCount > 0 && root.store.categories.subcategoryLevels.length > 0
                store: root.store
                desktop: root.desktop
            }

            // The toolbar.
            RowLayout {
                width: parent.width
                spacing: Theme.spacingM
                ToolsStoreSectionTitle {
                    title: Tr.t("الخدمات المتاحة", "Available services")
                    icon: "wrench"
                    count: root.store.serviceCount
                }
                Item { Layout.fillWidth: true }
                PillIconButton {
                    objectName: "toolbarRefresh"
                    visible: root.desktop
                    enabled: !root.store.loading
                    iconName: root.store.loading ? "" : "refresh"
                    tint: ToolsStorePalette.selection
                    tooltip: Tr.t("تحديث", "Refresh")
                    onClicked: root.store.load(true)
                    Spinner { anchors.centerIn: parent; visible: root.store.loading; size: 16; color: ToolsStorePalette.selection }
                }
            }
            GridLayout {
                width: parent.width
                columns: root.desktop ? 3 : 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL
                TextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    text: root.store.search
                    onTextEdited: root.store.search = text
                    placeholderText: Tr.t("ابحث عن أداة أو خدمة", "Search tools and services")
                    placeholderTextColor: Theme.muted
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    horizontalAlignment: Text.AlignLeft
                    selectByMouse: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeySearch
                    // Paddings do not mirror: the icon's side is the reading direction's start.
                    leftPadding: Tr.isRightToLeft ? (clearButton.visible ? 44 : 12) : 40
                    rightPadding: Tr.isRightToLeft ? 40 : (clearButton.visible ? 44 : 12)
                    background: Rectangle {
                        radius: Theme.radiusM
                        color: Theme.fieldFill
                        border.width: searchField.activeFocus ? 2 : 1
                        border.color: searchField.activeFocus ? ToolsStorePalette.selection : Theme.surfaceBorder
                    }
                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: 18
                        color: Theme.muted
                    }
                    PillIconButton {
                        id: clearButton
                        objectName: "clearSearchButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 34
                        implicitHeight: 34
                        visible: searchField.text.length > 0
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("مسح البحث", "Clear search")
                        onClicked: root.store.clearSearch()
                    }
                }
                AbstractButton {
                    id: filterButton
                    objectName: "filterButton"
                    readonly property bool highlighted: root.store.filters.priceBoundCount > 0
                    Layout.preferredHeight: 48
                    Layout.maximumWidth: root.desktop ? 260 : Math.max(120, root.contentWidth * 0.42)
                    implicitWidth: filterRow.implicitWidth + 28
                    hoverEnabled: true
                    onClicked: root.openFilters()
                    background: Rectangle {
                        radius: Theme.radiusM
                        color: filterButton.hovered ? Theme.hover : Theme.transparent
                        border.width: 1.2
                        border.color: filterButton.highlighted ? ToolsStorePalette.selection : Theme.surfaceBorder
                    }
                    contentItem: RowLayout {
                        id: filterRow
                        spacing: Theme.spacingS
                        AppIcon {
                            Layout.leftMargin: 14
                            name: "sliders"
                            size: 17
                            color: filterButton.highlighted ? ToolsStorePalette.selection : Theme.textSecondary
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "filterLabel"
                            Layout.fillWidth: true
                            Layout.rightMargin: 14
                            text: root.store.filters.sortButtonLabel
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.Bold
                            color: filterButton.highlighted ? ToolsStorePalette.selection : Theme.text
                        }
                    }
                }
                Rectangle {
                    id: categoryChip
                    objectName: "activeCategoryChip"
                    visible: root.store.categories.hasActiveCategory
                    Layout.columnSpan: root.desktop ? 1 : 2
                    Layout.preferredHeight: 48
                    Layout.maximumWidth: 240
                    implicitWidth: chipRow.implicitWidth
                    radius: Theme.radiusM
                    color: Theme.alpha(ToolsStorePalette.selection, 0.08)
                    border.width: 1
                    border.color: Theme.alpha(ToolsStorePalette.selection, 0.4)
                    RowLayout {
                        id: chipRow
                        anchors.fill: parent
                        spacing: Theme.spacingXs
                        Label {
                            textFormat: Text.PlainText
                            Layout.leftMargin: 14
                            Layout.fillWidth: true
                            text: root.store.categories.activeCategoryName
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: Font.Bold
                            color: ToolsStorePalette.selection
                        }
                        PillIconButton {
                            objectName: "clearCategoryButton"
                            Layout.rightMargin: 6
                            implicitWidth: 32
                            implicitHeight: 32
                            iconName: "x"
                            tint: ToolsStorePalette.selection
                            tooltip: Tr.t("إلغاء التصفية", "Clear filter")
                            onClicked: root.store.clearCategory()
                        }
                    }
                }
            }
            ToolsStoreCenteredState {
                objectName: "emptyCatalog"
                width: parent.width
                visible: root.store.serviceCount === 0
                framed: true
                icon: root.store.filters.filtersActive ? "search" : "inbox"
                title: root.store.emptyTitle
                message: root.store.emptyMessage
                actionLabel: root.store.filters.filtersActive ? Tr.t("عرض الكل", "Show all") : ""
                onAction: root.store.showAll()
            }
        }
        footer: Item { width: 1; height: 24 }

        delegate: Item {
            id: cell
            required property string name
            required property string groupName
            required property string priceText
            required property string imageUrl
            required property string estimatedTime
            required property int fieldCount
            required property string accent
            required property string accessibleLabel
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            ToolsStoreServiceCard {
                objectName: "serviceCard"
                // Anchored, so that the gap follows the reading direction.
                anchors.left: parent.left
                width: grid.cellWidth - 14
                height: grid.cellHeight - 14
                compact: !root.wide
                name: cell.name
                groupName: cell.groupName
                priceText: cell.priceText
                imageUrl: cell.imageUrl
                estimatedTime: cell.estimatedTime
                fieldCount: cell.fieldCount
                accent: cell.accent
                accessibleLabel: cell.accessibleLabel
                onClicked: root.store.openService(cell.index)
            }
        }
    }
}
