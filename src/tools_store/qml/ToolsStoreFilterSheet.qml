import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The sort-and-filter sheet. It keeps its own working choice while open: closing it without
// Apply or Reset changes nothing on the page.
AppDialog {
    id: root
    required property ToolsStorePageState store
    property int workingSort: 0
    property bool invalid: false

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    function openSheet() {
        root.workingSort = root.store.filters.productSort;
        minField.text = root.store.filters.priceBoundText(false);
        maxField.text = root.store.filters.priceBoundText(true);
        root.invalid = false;
        root.open();
    }

    objectName: "filterSheet"
    dim: true
    width: Math.min(560, windowWidth)
    height: Math.min(windowHeight, content.implicitHeight + 24)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: Flickable {
        contentWidth: width
        contentHeight: content.implicitHeight
        clip: true
        ColumnLayout {
            id: content
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            width: parent.width
            spacing: Theme.spacingXxl

            SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: Theme.spacingXl
                Rectangle {
                    implicitWidth: 42
                    implicitHeight: 42
                    radius: Theme.radiusL
                    color: Theme.alpha(ToolsStorePalette.selection, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "sliders"; size: 20; color: ToolsStorePalette.selection }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("فلترة المنتجات", "Filter products")
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("رتّب النتائج وحدد نطاق السعر.", "Sort results and set a price range.")
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
            }
            Label {
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.fillWidth: true
                text: Tr.t("ترتيب المنتجات", "Product order")
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Bold
                color: Theme.text
            }
            AppComboBox {
                id: sortBox
                objectName: "sortBox"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                model: root.store.filters.sortLabels
                currentIndex: root.workingSort
                onActivated: (index) => root.workingSort = index
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: Theme.spacingXl
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: Theme.spacingXs
                    Label {
                        text: Tr.t("أقل سعر", "Minimum price")
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                    TextField {
                        id: minField
                        objectName: "minPriceField"
                        Layout.fillWidth: true
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        horizontalAlignment: Text.AlignLeft
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        rightPadding: minSuffix.implicitWidth + 20
                        color: Theme.text
                        selectByMouse: true
                        background: Rectangle {
                            implicitHeight: 44
                            radius: Theme.radiusM
                            color: Theme.fieldFill
                            border.width: minField.activeFocus ? 2 : 1
                            border.color: minField.activeFocus ? ToolsStorePalette.selection : Theme.surfaceBorder
                        }
                        Label {
                            id: minSuffix
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.store.walletCurrency
                            font.pixelSize: Theme.bodySmall
                            color: Theme.muted
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: Theme.spacingXs
                    Label {
                        text: Tr.t("أعلى سعر", "Maximum price")
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                    TextField {
                        id: maxField
                        objectName: "maxPriceField"
                        Layout.fillWidth: true
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        horizontalAlignment: Text.AlignLeft
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        rightPadding: maxSuffix.implicitWidth + 20
                        color: Theme.text
                        selectByMouse: true
                        background: Rectangle {
                            implicitHeight: 44
                            radius: Theme.radiusM
                            color: Theme.fieldFill
                            border.width: maxField.activeFocus ? 2 : 1
                            border.color: maxField.activeFocus ? ToolsStorePalette.selection : Theme.surfaceBorder
                        }
                        Label {
                            id: maxSuffix
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.store.walletCurrency
                            font.pixelSize: Theme.bodySmall
                            color: Theme.muted
                        }
                    }
                }
            }
            Label {
                objectName: "filterError"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                visible: root.invalid
                text: Tr.t("تحقق من نطاق السعر المدخل.", "Check the entered price range.")
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.bodySmall
                color: ToolsStorePalette.error
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 20
                spacing: Theme.spacingXl
                AppButton {
                    objectName: "resetFiltersButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    outlined: true
                    tint: ToolsStorePalette.selection
                    text: Tr.t("إعادة ضبط", "Reset")
                    onClicked: {
                        root.store.filters.resetFilters();
                        root.close();
                    }
                }
                AppButton {
                    objectName: "applyFiltersButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    tint: ToolsStorePalette.selection
                    text: Tr.t("تطبيق", "Apply")
                    onClicked: {
                        if (root.store.filters.applyFilters(root.workingSort, minField.text, maxField.text))
                            root.close();
                        else
                            root.invalid = true;
                    }
                }
            }
        }
    }
}
