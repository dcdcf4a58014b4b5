import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inventory

// The list's header and delegates read the page's ids. Qt 6.4 will not build this page's
// header and delegates as bound components (the page then fails to load), so the page stays
// unbound and the linter's unqualified-access check is off for it.
// qmllint disable unqualified

// The workshop's shelf locations: the figures, the location search, the product finder and
// one card per location, with the details sheet above them. Esc closes the sheet first,
// then the page.
AppPage {
    id: root
    objectName: "productLocationsPage"

    ProductLocationsPageState {
        id: page
        objectName: "pageState"
        operations: InventoryOps
    }

    function openForm(locationId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("ProductLocationFormPage.qml"), {locationId: locationId || 0});
    }
    function openLinks(locationId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("ProductLocationLinkSheet.qml"), {locationId: locationId});
    }
    function openDetails(locationId) {
        details.open(locationId);
    }
    function confirmDelete(locationId) {
        if (!page.confirmDeleteAllowed(locationId))
            return;
        deleteDialog.locationId = locationId;
        deleteDialog.open();
    }

    // The list's header sets this when it is built; a typed property keeps the lookup checked.
    property Item locationSearchInput: null
    function focusSearch() {
        if (root.locationSearchInput && !details.visible)
            root.locationSearchInput.forceActiveFocus();
    }
    // The header is built after the page completes, so focus waits one turn of the event loop.
    Timer { id: focusLater; interval: 0; onTriggered: root.focusSearch() }
    Component.onCompleted: focusLater.start()
    StackView.onActivated: root.focusSearch()
    Keys.onEscapePressed: (event) => {
        event.accepted = true;
        if (details.visible)
            details.close();
        else
            root.close();
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The page's bar: back, title, add.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingXl
                PillIconButton {
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    Accessible.name: tooltip
                    onClicked: root.close()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                AppIcon { name: "map-pin"; size: 22; color: Theme.accentDeep }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("مواقع المنتجات", "Product locations")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                PillIconButton {
                    objectName: "addLocationPill"
                    iconName: "plus"
                    active: true
                    tooltip: Tr.t("إضافة موقع", "Add location")
                    Accessible.name: tooltip
                    onClicked: root.openForm(0)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }

        ListView {
            id: list
            objectName: "locationList"
            Layout.fillWidth: true
            Layout.maximumWidth: 1020
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingXl
            topMargin: 20
            bottomMargin: 96
            leftMargin: 20
            rightMargin: 20
            model: page.locations
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            keyNavigationEnabled: false
            // No current location: a current item takes the focus inside the list, and every
            // letter typed in the location search rebuilds the list, so the first row would
            // pull the focus out of the search in the header after one letter.
            currentIndex: -1

            header: Column {
                Component.onCompleted: root.locationSearchInput = locationSearch.input
                width: list.width - list.leftMargin - list.rightMargin
                spacing: Theme.spacingXxl
                bottomPadding: 14

                SoftCard {
                    width: parent.width
                    padding: 18
                    contentItem: ColumnLayout {
                        spacing: Theme.spacingXxl
                        GridLayout {
                            Layout.fillWidth: true
                            columns: width > 640 ? 4 : 2
                            columnSpacing: Theme.spacingL
                            rowSpacing: Theme.spacingL
                            InventoryStatChip {
                                objectName: "allLocationsChip"
                                Layout.fillWidth: true
                                label: Tr.t("كل المواقع", "All locations")
                                value: String(page.allCount)
                                iconName: "map"
                                tint: Theme.accentDeep
                            }
                            InventoryStatChip {
                                objectName: "activeLocationsChip"
                                Layout.fillWidth: true
                                label: Tr.t("المواقع الفعالة", "Active locations")
                                value: String(page.activeCount)
                                iconName: "check"
                                tint: Theme.activeTone
                            }
                            InventoryStatChip {
                                objectName: "linkedProductsChip"
                                Layout.fillWidth: true
                                label: Tr.t("منتجات مربوطة", "Linked products")
                                value: String(page.linkedCount)
                                iconName: "link"
                                tint: Theme.sky
                            }
                            InventoryStatChip {
                                objectName: "withoutLocationChip"
                                Layout.fillWidth: true
                                label: Tr.t("بدون موقع", "No location")
                                value: String(page.withoutLocationCount)
                                iconName: "help-circle"
                                tint: Theme.caution
                            }
                        }
                        LocationField {
                            id: locationSearch
                            objectName: "locationSearch"
                            Layout.fillWidth: true
                            iconName: "search"
                            placeholderText: Tr.t("بحث باسم الموقع أو الكود", "Search by location name or code")
                            text: page.locationQuery
                            onEdited: (text) => page.locationQuery = text
                        }
                        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
                        LocationField {
                            objectName: "productSearch"
                            Layout.fillWidth: true
                            iconName: "package"
                            placeholderText: Tr.t("ابحث عن منتج لمعرفة موقعه", "Search a product to find its location")
                            onEdited: (text) => page.productQuery = text
                        }
                    }
                }

                SectionHeader {
                    width: parent.width
                    visible: page.isFinding
                    title: Tr.t("نتائج بحث المنتج", "Product search results")
                    color: Theme.accentDeep
                }
                Repeater {
                    model: page.isFinding ? page.finderResults : null
                    delegate: ProductLocationLookupTile {
                        width: parent ? parent.width : 0
                        onOpenRequested: (id) => root.openDetails(id)
                    }
                }
                SoftCard {
                    objectName: "noProductFound"
                    width: parent.width
                    visible: page.isFinding && page.finderResults.count === 0
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        AppIcon { name: "search"; size: 20; color: Theme.muted }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("لا يوجد منتج مطابق للبحث", "No matching product found")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            color: Theme.textSecondary
                        }
                    }
                }
            }

            delegate: ProductLocationCard {
                id: card
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                onOpenRequested: root.openDetails(card.locationId)
                onPrintRequested: page.printLabel(card.locationId)
                onEditRequested: root.openForm(card.locationId)
                onDeleteRequested: root.confirmDelete(card.locationId)
            }

            footer: Item {
                width: list.width - list.leftMargin - list.rightMargin
                height: page.locations.count === 0 ? empty.implicitHeight + 24 : 0
                EmptyState {
                    id: empty
                    objectName: "locationsEmpty"
                    visible: page.locations.count === 0
                    width: parent.width
                    icon: "map"
                    message: Tr.t("لا توجد مواقع مطابقة. أضف أول موقع لترتيب منتجاتك.",
                                  "No matching locations. Add your first location to organize products.")
                }
            }
        }
    }

    AppButton {
        id: fab
        objectName: "addLocationButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: Tr.t("إضافة موقع", "Add location")
        iconName: "plus"
        tint: Theme.accentDeep
        topPadding: 14
        bottomPadding: 14
        background: Rectangle {
            radius: height / 2
            color: fab.down ? Qt.darker(Theme.accentDeep, 1.12) : fab.hovered ? Qt.lighter(Theme.accentDeep, 1.06) : Theme.accentDeep
            border.width: fab.activeFocus ? 2 : 0
            border.color: Theme.titleText
        }
        onClicked: root.openForm(0)
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    ProductLocationDetailsSheet {
        id: details
        objectName: "detailsSheet"
        anchors.fill: parent
        onEditRequested: (id) => root.openForm(id)
        onLinkRequested: (id) => root.openLinks(id)
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property double locationId: 0
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, (parent ? parent.width : 480) - 40)
        modal: true
        padding: 22
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.55 : 0.35) }
        onOpened: cancelButton.forceActiveFocus()
        background: Rectangle { radius: 24; color: Theme.card; border.width: 1; border.color: Theme.cardBorder }
        header: null
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            RowLayout {
                spacing: Theme.spacingL
                Rectangle {
                    Layout.preferredWidth: 38
                    Layout.preferredHeight: 38
                    radius: Theme.radiusL
                    color: Theme.alpha(Theme.alert, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "trash"; size: 19; color: Theme.alert }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حذف موقع المنتج", "Delete product location")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.ExtraBold
                    color: Theme.titleText
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "deleteQuestion"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: deleteDialog.visible ? (Tr.language, page.deleteQuestion(deleteDialog.locationId)) : ""
                font.pixelSize: Theme.bodyMedium
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Item { Layout.fillWidth: true }
                AppButton {
                    id: cancelButton
                    objectName: "cancelDeleteButton"
                    outlined: true
                    tint: Theme.textSecondary
                    iconName: "x"
                    text: Tr.t("إلغاء", "Cancel")
                    onClicked: deleteDialog.reject()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                AppButton {
                    objectName: "confirmDeleteButton"
                    tint: Theme.alert
                    iconName: "trash"
                    text: Tr.t("حذف", "Delete")
                    onClicked: deleteDialog.accept()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
        onAccepted: page.deleteLocation(deleteDialog.locationId)
    }
}
