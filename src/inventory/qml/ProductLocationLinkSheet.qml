pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Inventory

// Chooses which spare parts and retail products one location holds. Nothing is written
// until "Save links"; closing in any other way drops the choice.
AppPage {
    id: root
    objectName: "productLocationLinkSheet"
    property double locationId: 0
    // Pages pushed over the shell read right to left in every language but English.
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true

    ProductLocationLinkSheetState {
        id: sheet
        objectName: "linkState"
        operations: InventoryOps
        onSaved: root.close(true)
    }
    Component.onCompleted: {
        sheet.load(root.locationId);
        search.input.forceActiveFocus();
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: Math.max(16, (parent.width - 900) / 2)
        anchors.rightMargin: anchors.leftMargin
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 28
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
            // The sheet's lower corners sit below the window edge.
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 28; color: Theme.card }

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 10
                spacing: Theme.spacingXl

                SheetHandle { Layout.alignment: Qt.AlignHCenter }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.accentDeep, Theme.isDark ? 0.22 : 0.12)
                        AppIcon { anchors.centerIn: parent; name: "link"; size: 21; color: Theme.accentDeep }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("اختيار منتجات الموقع", "Choose location products")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMedium
                            font.weight: Font.Black
                            color: Theme.titleText
                            elide: Text.ElideRight
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "linkLocationName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.locationName
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            color: Theme.muted
                        }
                    }
                    PillIconButton {
                        objectName: "linkCloseButton"
                        iconName: "x"
                        tint: Theme.textSecondary
                        tooltip: Tr.t("إغلاق", "Close")
                        Accessible.name: tooltip
                        onClicked: root.close()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }

                LocationField {
                    id: search
                    objectName: "linkSearch"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    iconName: "search"
                    placeholderText: Tr.t("ابحث واضغط على المنتج للربط أو الإزالة", "Search and tap a product to link or unlink")
                    onEdited: (text) => sheet.query = text
                }

                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: Theme.spacingM
                    Repeater {
                        model: [
                            { ar: "الكل", en: "All" },
                            { ar: "منتجات البيع", en: "Retail" },
                            { ar: "قطع الغيار", en: "Spare parts" },
                            { ar: "المحددة", en: "Selected" }
                        ]
                        delegate: AbstractButton {
                            id: chip
                            required property int index
                            required property var modelData
                            objectName: "filterChip" + chip.index
                            readonly property bool selected: sheet.filter === chip.index
                            text: Tr.t(chip.modelData.ar, chip.modelData.en)
                            focusPolicy: Qt.StrongFocus
                            checkable: false
                            hoverEnabled: true
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 8
                            bottomPadding: 8
                            onClicked: sheet.filter = chip.index
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            background: Rectangle {
                                radius: height / 2
                                color: chip.selected ? Theme.accentDeep
                                     : chip.hovered ? Theme.hover : Theme.raised
                                border.width: chip.activeFocus ? 2 : 1
                                border.color: chip.activeFocus ? Theme.accent
                                            : chip.selected ? Theme.accentDeep : Theme.surfaceBorder
                            }
                            contentItem: Label {
                                textFormat: Text.PlainText
                                text: chip.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                                color: chip.selected ? Theme.textOnAccent : Theme.textSecondary
                            }
                        }
                    }
                }

                ListView {
                    id: entries
                    objectName: "linkEntries"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    clip: true
                    spacing: Theme.spacingM
                    model: sheet.entries
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: ProductLocationSelectableTile {
                        width: ListView.view.width
                        onToggled: (row) => sheet.toggle(row)
                    }
                    Label {
                        objectName: "noLinkResults"
                        anchors.centerIn: parent
                        visible: sheet.entries.count === 0
                        text: Tr.t("لا توجد نتائج مطابقة", "No matching results")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.muted
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 72
                    color: Theme.raised
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: Theme.spacingXl
                        Label {
                            textFormat: Text.PlainText
                            objectName: "linkFooter"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.footerText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        AppButton {
                            id: saveLinks
                            objectName: "saveLinksButton"
                            tint: Theme.accentDeep
                            iconName: "check"
                            enabled: !sheet.isSaving
                            text: Tr.t("حفظ الربط", "Save links")
                            onClicked: sheet.save()
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            Spinner {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: parent.left
                                anchors.leftMargin: 14
                                visible: sheet.isSaving
                                size: 18
                                color: Theme.textOnAccent
                            }
                        }
                    }
                }
            }
        }
    }
}
