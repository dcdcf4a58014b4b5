pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Rates

// "Tivrano": the dollar prices of the Iraqi exchange markets. A header with the newest price's
// time and the calculator and refresh buttons, three figures, then the quotes or the reason
// there are none. In the shell's pane it stands alone; pushed on its own it has a title bar.
// Pulling the list down past its top refreshes like the header's button.
AppPage {
    id: root
    objectName: "tivranoBorsaPage"

    TivranoBorsaPageState {
        id: page
        objectName: "pageState"
        operations: RatesOps
    }

    // The first load starts once the page is on screen; the configuration and the quotes are
    // both started and neither is awaited.
    Timer {
        interval: 0
        running: true
        onTriggered: RatesOps.openTivrano()
    }

    function refresh() {
        RatesOps.startRefreshingTivrano();
    }
    function openCalculator() {
        calculator.openWith(page.averageSell, page.averageBuy);
    }

    // Inside the shell Esc is the shell's.
    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    Rectangle {
        id: titleBar
        objectName: "titleBar"
        visible: !root.embedded
        width: parent.width
        height: visible ? 68 : 0
        color: Theme.card
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: Theme.spacingXl
            PillIconButton {
                id: backButton
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                tint: Theme.textSecondary
                tooltip: Tr.t("رجوع", "Back")
                Accessible.name: tooltip
                onClicked: root.close()
                Keys.onReturnPressed: backButton.clicked()
                Keys.onEnterPressed: backButton.clicked()
                contentItem: Item {
                    AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                }
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "trending-up"; size: 22; color: Theme.sky }
            Label {
                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - backButton.width - 22 - 24
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("تيفرانو", "Tivrano")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
                elide: Text.ElideRight
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(height + 1, body.implicitHeight + body.y + 28)
        // Always scrollable, with a bounce at its ends: the pull at the top refreshes.
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        readonly property bool pulledFar: scroller.contentY < -72
        onDragEnded: if (scroller.pulledFar) root.refresh()

        Label {
            objectName: "pullHint"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -scroller.contentY - 40
            visible: scroller.contentY < -8
            text: Tr.t("اسحب للتحديث", "Pull to refresh")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            color: scroller.pulledFar ? Theme.accent : Theme.muted
        }

        Column {
            id: body
            x: 20
            y: root.embedded ? 16 : 24
            width: scroller.width - 40
            spacing: Theme.spacingXxxl

            TivranoHeaderCard {
                id: header
                objectName: "headerCard"
                width: body.width
                subtitle: page.headerSubtitle
                loading: RatesOps.isLoadingTivranoQuotes
                showCalculator: page.canOpenCalculator
                onRefreshRequested: root.refresh()
                onCalculatorRequested: root.openCalculator()
            }

            Flow {
                id: metrics
                objectName: "metricGrid"
                width: body.width
                spacing: Theme.spacingL
                readonly property int columns: page.metricColumns(width)
                readonly property real cellWidth: page.cellWidth(width, columns)
                TivranoMetricCard {
                    objectName: "averageSellFigure"
                    width: metrics.cellWidth
                    label: Tr.t("متوسط البيع", "Average sell")
                    value: page.averageSellText
                    iconName: "arrow-up-right"
                    accent: Theme.danger
                }
                TivranoMetricCard {
                    objectName: "averageBuyFigure"
                    width: metrics.cellWidth
                    label: Tr.t("متوسط الشراء", "Average buy")
                    value: page.averageBuyText
                    iconName: "arrow-down-left"
                    accent: Theme.success
                }
                TivranoMetricCard {
                    objectName: "openMarketsFigure"
                    width: metrics.cellWidth
                    label: Tr.t("الأسواق المفتوحة", "Open markets")
                    value: page.openMarketsText
                    iconName: "building-bank"
                    accent: Theme.inspectionBlue
                }
            }

            // The section's title, with a small ring at its end while a load runs.
            Item {
                width: body.width
                height: pricesHeader.implicitHeight
                SectionHeader {
                    id: pricesHeader
                    objectName: "pricesHeader"
                    anchors.left: parent.left
                    anchors.right: loadingRing.visible ? loadingRing.left : parent.right
                    title: Tr.t("أسعار البورصة", "Borsa prices")
                    color: Theme.success
                }
                Spinner {
                    id: loadingRing
                    objectName: "loadingRing"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: RatesOps.isLoadingTivranoQuotes
                    size: 18
                    strokeWidth: 2
                    color: Theme.success
                }
            }

            TivranoInfoCard {
                objectName: "infoCard"
                width: body.width
                visible: page.stateKind === TivranoBorsaPageState.NotIraq
                         || page.stateKind === TivranoBorsaPageState.Disabled
                         || page.stateKind === TivranoBorsaPageState.Failed
                iconName: page.stateKind === TivranoBorsaPageState.NotIraq ? "map-pin-off"
                        : page.stateKind === TivranoBorsaPageState.Disabled ? "eye-off" : "warning"
                accent: page.stateKind === TivranoBorsaPageState.Failed ? Theme.caution : Theme.slate
                title: page.infoTitle
                message: page.infoMessage
            }

            Item {
                objectName: "loadingState"
                width: body.width
                height: 96
                visible: page.stateKind === TivranoBorsaPageState.Loading
                Spinner { anchors.centerIn: parent; color: Theme.success }
            }

            EmptyState {
                objectName: "emptyState"
                width: body.width
                visible: page.stateKind === TivranoBorsaPageState.Empty
                icon: "dollar-coin"
                message: page.infoTitle
            }

            Flow {
                id: grid
                objectName: "quoteGrid"
                width: body.width
                spacing: Theme.spacingL
                visible: page.stateKind === TivranoBorsaPageState.Quotes
                readonly property int columns: page.quoteColumns(width)
                readonly property real cellWidth: page.cellWidth(width, columns)
                Repeater {
                    model: grid.visible ? page.cards : []
                    TivranoQuoteCard {
                        required property var modelData
                        objectName: "quoteCard"
                        width: grid.cellWidth
                        card: modelData
                    }
                }
            }
        }
    }

    TivranoCalculatorDialog {
        id: calculator
        objectName: "calculatorDialog"
    }
}
