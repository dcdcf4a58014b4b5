pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The assemblies: totals over all of them, then one card per assembly, newest first, with
// its edit and delete. Embedded in the shell's pane it has no title bar; pushed on its own it
// has one. New and edited assemblies open in the assembly form.
AppPage {
    id: root
    objectName: "inventoryAssembliesPage"

    InventoryAssembliesPageState {
        id: page
        objectName: "pageState"
        operations: InventoryOps
    }

    function openForm(assemblyId) {
        InventoryForms.openAssemblyForm(assemblyId);
    }
    function confirmDelete(assemblyId) {
        deleteDialog.assemblyId = assemblyId;
        deleteDialog.open();
    }

    // Inside the shell's pane Esc is the shell's.
    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    component StatTile: Rectangle {
        id: tile
        property string iconName
        property string value
        property string label
        property color tint: Theme.accent
        property color valueColor: Theme.figureText
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: tileColumn.implicitHeight + 24
        radius: Theme.radiusXxl
        color: Theme.raised
        border.width: 1
        border.color: Theme.surfaceBorder
        ColumnLayout {
            id: tileColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: Theme.spacingXs
            AppIcon { name: tile.iconName; size: 20; color: tile.tint }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.value
                elide: Text.ElideRight
                color: tile.valueColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.label
                elide: Text.ElideRight
                color: Theme.figureLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "titleBar"
            visible: !root.embedded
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
                    iconName: Tr.isRightToLeft ? "chevron-right" : "chevron-left"
                    tooltip: Tr.t("رجوع", "Back")
                    onClicked: root.close()
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("التجميع", "Assembly")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 8
            spacing: Theme.spacingXxl
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("التجميع", "Assembly")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                }
                AppButton {
                    objectName: "newAssemblyButton"
                    iconName: "plus"
                    text: Tr.t("تجميع جديد", "New assembly")
                    onClicked: root.openForm(0)
                }
            }
            Rectangle {
                objectName: "headingBox"
                Layout.fillWidth: true
                implicitHeight: headingRow.implicitHeight + 28
                radius: Theme.radiusTile
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.alpha(Theme.tracking, Theme.isDark ? 0.28 : 0.14) }
                    GradientStop { position: 1; color: Theme.alpha(Theme.accent, Theme.isDark ? 0.12 : 0.06) }
                }
                border.width: 1
                border.color: Theme.alpha(Theme.tracking, 0.3)
                RowLayout {
                    id: headingRow
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: Theme.spacingXl
                    Rectangle {
                        Layout.preferredWidth: 46
                        Layout.preferredHeight: 46
                        radius: Theme.radiusXl
                        color: Theme.alpha(Theme.tracking, 0.18)
                        AppIcon { anchors.centerIn: parent; name: "layers"; size: 24; color: Theme.tracking }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("التجميع الداخلي", "Internal assembly")
                            color: Theme.titleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMedium
                            font.weight: Font.ExtraBold
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("منتجات جاهزة للبيع من قطع المخزون.", "Ready products from inventory parts.")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                        }
                    }
                }
            }
            GridLayout {
                objectName: "totals"
                Layout.fillWidth: true
                columns: root.width > 900 ? 5 : root.width > 560 ? 3 : 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL
                StatTile { objectName: "recordsTile"; iconName: "file-text"; value: String(page.recordCount); label: Tr.t("عمليات", "Records") }
                StatTile { objectName: "finalProductsTile"; iconName: "package"; tint: Theme.tracking; value: String(page.finalProductCount); label: Tr.t("منتج نهائي", "Final products") }
                StatTile { objectName: "producedTile"; iconName: "layers"; tint: Theme.sky; value: page.producedText; label: Tr.t("كمية منتجة", "Produced qty") }
                StatTile { objectName: "costTile"; iconName: "wallet"; tint: Theme.caution; value: page.costText; label: Tr.t("تكلفة", "Cost") }
                StatTile {
                    objectName: "profitTile"
                    iconName: "trending-up"
                    tint: page.profitPositive ? Theme.success : Theme.danger
                    valueColor: page.profitPositive ? Theme.success : Theme.danger
                    value: page.profitText
                    label: Tr.t("ربح مقترح", "Profit")
                }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("سجل التجميع", "Assembly log")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.ExtraBold
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            EmptyState {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: page.cards.count === 0
                icon: "layers"
                message: Tr.t("لا توجد عمليات تجميع بعد", "No assembly records yet")
            }
            ListView {
                id: list
                objectName: "assemblyList"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                clip: true
                spacing: Theme.spacingL
                model: page.cards
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                // Pulling the list down reads every list again.
                onDragEnded: if (list.contentY < -80) page.reload()
                bottomMargin: 20
                delegate: Rectangle {
                    id: assemblyCard
                    required property int index
                    required property double assemblyId
                    required property string name
                    required property string skuLine
                    required property string badge
                    required property var chips
                    required property var componentNames
                    required property string moreText
                    required property string dateText
                    required property string note
                    objectName: "assemblyCard" + assemblyCard.index
                    width: ListView.view.width
                    implicitHeight: cardColumn.implicitHeight + 28
                    radius: Theme.radiusTile
                    color: Theme.card
                    border.width: 1
                    border.color: Theme.cardBorder
                    ColumnLayout {
                        id: cardColumn
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: Theme.spacingL
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: assemblyCard.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: Theme.titleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleSmall
                                    font.weight: Font.ExtraBold
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: assemblyCard.skuLine
                                    elide: Text.ElideRight
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                }
                            }
                            Rectangle {
                                implicitWidth: badgeText.implicitWidth + 20
                                implicitHeight: badgeText.implicitHeight + 10
                                radius: height / 2
                                color: Theme.alpha(Theme.tracking, Theme.isDark ? 0.24 : 0.12)
                                Label {
                                    id: badgeText
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: assemblyCard.badge
                                    color: Theme.tracking
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelLarge
                                    font.weight: Font.Bold
                                }
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: Theme.spacingS
                            Repeater {
                                model: assemblyCard.chips
                                delegate: Rectangle {
                                    id: chip
                                    required property var modelData
                                    readonly property color tint: chip.modelData.tone === 1 ? Theme.success
                                                                : chip.modelData.tone === 2 ? Theme.danger : Theme.textSecondary
                                    implicitWidth: chipRow.implicitWidth + 16
                                    implicitHeight: chipRow.implicitHeight + 10
                                    radius: Theme.radiusM
                                    color: Theme.alpha(chip.tint, 0.1)
                                    Row {
                                        id: chipRow
                                        anchors.centerIn: parent
                                        spacing: 5
                                        AppIcon { name: chip.modelData.icon; size: 14; color: chip.tint; anchors.verticalCenter: parent.verticalCenter }
                                        Label {
                                            textFormat: Text.PlainText
                                            text: chip.modelData.text
                                            color: chip.tint
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.labelMedium
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: Theme.spacingS
                            Repeater {
                                model: assemblyCard.componentNames
                                delegate: Rectangle {
                                    id: partChip
                                    required property string modelData
                                    implicitWidth: componentText.implicitWidth + 16
                                    implicitHeight: componentText.implicitHeight + 8
                                    radius: Theme.radiusS
                                    color: Theme.raised
                                    border.width: 1
                                    border.color: Theme.surfaceBorder
                                    Label {
                                        id: componentText
                                        textFormat: Text.PlainText
                                        anchors.centerIn: parent
                                        text: partChip.modelData
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.labelMedium
                                    }
                                }
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: assemblyCard.moreText.length > 0
                            horizontalAlignment: Text.AlignLeft
                            text: assemblyCard.moreText
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingL
                            AppIcon { name: "calendar"; size: 16; color: Theme.muted }
                            Label {
                                textFormat: Text.PlainText
                                text: assemblyCard.dateText
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignRight
                                text: assemblyCard.note
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.muted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelMedium
                            }
                            AppButton {
                                objectName: "editButton" + assemblyCard.index
                                outlined: true
                                iconName: "pencil"
                                text: Tr.t("تعديل", "Edit")
                                onClicked: root.openForm(assemblyCard.assemblyId)
                            }
                            PillIconButton {
                                objectName: "deleteButton" + assemblyCard.index
                                iconName: "trash"
                                tint: Theme.danger
                                tooltip: Tr.t("حذف", "Delete")
                                onClicked: root.confirmDelete(assemblyCard.assemblyId)
                            }
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property double assemblyId: 0
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(480, (parent ? parent.width : 480) - 40)
        modal: true
        padding: 22
        font.family: Theme.fontFamily
        Overlay.modal: Rectangle { color: Theme.scrim }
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
                    text: Tr.t("حذف التجميع", "Delete assembly")
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.ExtraBold
                    color: Theme.titleText
                }
            }
            Label {
                objectName: "deleteQuestion"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: Tr.t("سيتم حذف التجميع واسترجاع قطع الغيار المستخدمة إذا كانت كمية المنتج النهائي ما زالت متوفرة. متابعة؟",
                           "This will delete the assembly and return used spare parts if the final product quantity is still available. Continue?")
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
                }
                AppButton {
                    objectName: "confirmDeleteButton"
                    tint: Theme.alert
                    iconName: "trash"
                    text: Tr.t("حذف", "Delete")
                    onClicked: deleteDialog.accept()
                }
            }
        }
        onAccepted: InventoryOps.deleteInventoryAssemblyById(deleteDialog.assemblyId)
    }
}
