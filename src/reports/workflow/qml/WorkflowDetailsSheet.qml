pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Reports.Workflow

// The analysis in full, on the result the card showed when it was opened: the day's queue,
// restocking, reassignments and cashier suggestions.
AppDialog {
    id: root
    required property WorkflowViewState view

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    dim: true
    width: Math.min(900, windowWidth)
    height: Math.round(windowHeight * 0.9)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    onClosed: root.view.closeSheet()

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 180; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: Item {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true

        SheetHandle { id: handle; anchors.horizontalCenter: parent.horizontalCenter; y: 10 }

        Item {
            id: header
            x: 20
            y: handle.y + handle.height + 14
            width: parent.width - 40
            height: Math.max(tile.height, headerTitles.implicitHeight)
            WorkflowSparklesTile { id: tile; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter }
            Column {
                id: headerTitles
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: Tr.t("مدير سير العمل الذكي", "AI Workflow Orchestrator")
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textHeading
                    font.weight: Font.ExtraBold
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "sheetLastAnalysis"
                    width: parent.width
                    text: root.view.sheetLastAnalysis
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                }
            }
            PillIconButton {
                id: closeButton
                objectName: "sheetCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "x"
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }

        Flickable {
            id: scroller
            anchors.top: header.bottom
            anchors.topMargin: 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 20
                width: scroller.width - 40
                spacing: 18

                WorkflowSummaryBox {
                    width: parent.width
                    text: root.view.sheetSummary
                    alarming: root.view.sheetAlarming
                }

                WorkflowSheetSection {
                    objectName: "queueSection"
                    width: parent.width
                    title: Tr.t("طابور التنفيذ اليومي", "Daily Execution Queue")
                    emptyIcon: "layers"
                    emptyText: Tr.t("لا توجد عناصر سير عمل حالياً", "No workflow items right now")
                    count: queueRepeater.count
                    Repeater {
                        id: queueRepeater
                        model: root.view.sheetQueue
                        delegate: WorkflowTile {
                            id: entry
                            required property var modelData
                            width: parent ? parent.width : 0
                            Item {
                                width: parent.width
                                height: Math.max(riskChip.height, ticketText.implicitHeight)
                                Row {
                                    spacing: Theme.spacingM
                                    anchors.left: parent.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    TinyInfoChip { id: riskChip; tone: entry.modelData.riskColor; text: entry.modelData.riskText }
                                    TinyInfoChip { tone: Theme.success; text: entry.modelData.priorityText }
                                }
                                Text {
                                    id: ticketText
                                    textFormat: Text.PlainText
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: entry.modelData.ticketText
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textNote
                                    font.weight: Font.Bold
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: entry.modelData.title
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textBodyStrong
                                font.weight: Font.Bold
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                visible: text.length > 0
                                text: entry.modelData.reasons
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textNote
                            }
                            Flow {
                                width: parent.width
                                spacing: Theme.spacingS
                                Repeater {
                                    model: entry.modelData.chips
                                    delegate: TinyInfoChip {
                                        required property var modelData
                                        maxWidth: parent ? parent.width : 100000
                                        tone: modelData.color
                                        iconName: modelData.icon
                                        text: modelData.text
                                    }
                                }
                            }
                        }
                    }
                }

                WorkflowSheetSection {
                    objectName: "inventorySection"
                    width: parent.width
                    title: Tr.t("اقتراحات المخزون الذكية", "Smart Inventory Suggestions")
                    emptyIcon: "package"
                    emptyText: Tr.t("المخزون مستقر ولا توجد اقتراحات عاجلة", "Inventory is stable with no urgent suggestions")
                    count: inventoryRepeater.count
                    Repeater {
                        id: inventoryRepeater
                        model: root.view.sheetInventory
                        delegate: WorkflowTile {
                            id: stock
                            required property var modelData
                            width: parent ? parent.width : 0
                            WorkflowTileTitle { width: parent.width; text: stock.modelData.title; pillText: stock.modelData.pillText; pillColor: stock.modelData.pillColor }
                            Flow {
                                width: parent.width
                                spacing: Theme.spacingS
                                Repeater {
                                    model: stock.modelData.chips
                                    delegate: TinyInfoChip {
                                        required property var modelData
                                        maxWidth: parent ? parent.width : 100000
                                        tone: modelData.color
                                        iconName: modelData.icon
                                        text: modelData.text
                                    }
                                }
                            }
                            WorkflowTileNote { width: parent.width; text: stock.modelData.reason }
                        }
                    }
                }

                WorkflowSheetSection {
                    objectName: "reassignmentSection"
                    width: parent.width
                    title: Tr.t("اقتراحات إعادة الإسناد التلقائية", "Auto Reassignment Suggestions")
                    emptyIcon: "users"
                    emptyText: Tr.t("لا توجد اقتراحات إعادة إسناد حالياً", "No reassignment suggestions right now")
                    count: movesRepeater.count
                    Repeater {
                        id: movesRepeater
                        model: root.view.sheetReassignments
                        delegate: WorkflowTile {
                            id: move
                            required property var modelData
                            width: parent ? parent.width : 0
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: move.modelData.ticketText
                                horizontalAlignment: Text.AlignLeft
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textBodyStrong
                                font.weight: Font.Bold
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: move.modelData.route
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                color: Theme.success
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textBody
                                font.weight: Font.Bold
                            }
                            WorkflowTileNote { width: parent.width; text: move.modelData.reason }
                        }
                    }
                }

                WorkflowSheetSection {
                    objectName: "cashierSection"
                    width: parent.width
                    title: Tr.t("اقتراحات الكاشير الذكية", "Smart Cashier Suggestions")
                    emptyIcon: "register"
                    emptyText: Tr.t("لا توجد اقتراحات للكاشير حالياً", "No cashier suggestions at the moment")
                    count: cashierRepeater.count
                    Repeater {
                        id: cashierRepeater
                        model: root.view.sheetCashier
                        delegate: WorkflowTile {
                            id: tip
                            required property var modelData
                            width: parent ? parent.width : 0
                            WorkflowTileTitle { width: parent.width; text: tip.modelData.title; pillText: tip.modelData.pillText; pillColor: tip.modelData.pillColor }
                            WorkflowTileNote { width: parent.width; text: tip.modelData.detail }
                        }
                    }
                }
            }
        }
    }
}
