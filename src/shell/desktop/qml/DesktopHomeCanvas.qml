pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop

// The Home section of the desktop shell: the hero with the greeting and today's figures,
// the pulse ring, and the home cards in one or two columns.
Flickable {
    id: root
    required property HomeDashboardState dashboard
    // The shell's home quick actions: {title, subtitle, icon, color, badge}.
    property var quickActions: []
    // The card a feature registered for the canvas, below the agenda (empty: none).
    property string cardPage
    signal quickActionRequested(int index)
    signal selectIndexRequested(int index)
    signal openPaneRequested(string pane)
    signal deviceRequested(double deviceId)

    readonly property real sidePadding: DesktopScale.home.sidePadding
    readonly property real cardGap: DesktopScale.home.cardGap
    readonly property bool twoColumns: HomeLayout.bodyTwoColumns(body.width)

    contentWidth: width
    contentHeight: page.implicitHeight + DesktopScale.home.topInset + DesktopScale.home.bottomInset
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    onDragEnded: if (contentY < -70 && !dashboard.refreshing) dashboard.refresh()

    Spinner {
        objectName: "refreshIndicator"
        visible: root.dashboard.refreshing
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        strokeWidth: 2.5
    }

    Connections {
        target: root.dashboard
        function onSelectIndexRequested(index) { root.selectIndexRequested(index) }
        function onOpenPaneRequested(pane) { root.openPaneRequested(pane) }
    }

    Column {
        id: page
        x: root.sidePadding
        y: DesktopScale.home.topInset
        width: root.width - 2 * root.sidePadding
        spacing: DesktopScale.home.cardGap

        // --- hero -------------------------------------------------------------------------
        Rectangle {
            id: hero
            objectName: "homeHero"
            width: parent.width
            readonly property real pad: DesktopScale.home.heroPad
            readonly property bool beside: HomeLayout.heroSignalBeside(width - 2 * pad)
            implicitHeight: heroGrid.implicitHeight + 2 * pad
            radius: DesktopScale.home.heroRadius
            color: Theme.accent
            border.width: 1
            border.color: Theme.alpha(Theme.textOnAccent, 0.18)

            BoxShadow {
                box: hero
                radius: hero.radius
                blur: 26
                offsetY: 10
                color: Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.24)
            }
            WelcomeCardPattern {
                anchors.fill: parent
                radius: hero.radius
            }

            Grid {
                id: heroGrid
                x: hero.pad
                y: hero.pad
                width: hero.width - 2 * hero.pad
                columns: hero.beside ? 2 : 1
                columnSpacing: DesktopScale.home.heroColumnGap
                rowSpacing: DesktopScale.home.heroRowGap

                Column {
                    id: greeting
                    width: hero.beside ? (heroGrid.width - heroGrid.columnSpacing) * 0.6 : heroGrid.width
                    spacing: DesktopScale.home.greetingGap
                    Row {
                        width: parent.width
                        spacing: DesktopScale.home.brandGap
                        Rectangle {
                            id: logoTile
                            width: DesktopScale.home.logoTile
                            height: width
                            radius: Theme.radiusXxl
                            color: Theme.alpha(Theme.textOnAccent, 0.18)
                            KorvantaLogoMark {
                                anchors.centerIn: parent
                                size: DesktopScale.home.logo
                                overDark: true
                            }
                        }
                        Column {
                            width: parent.width - logoTile.width - profitButton.width - 2 * parent.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                textFormat: Text.PlainText
                                objectName: "greetingText"
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                text: root.dashboard.isMorning ? Tr.t("صباح الخير 👋", "Good morning 👋")
                                                               : Tr.t("مساء الخير 👋", "Good evening 👋")
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.home.greetingFont)
                                font.weight: Font.ExtraBold
                                color: Theme.alpha(Theme.textOnAccent, 0.8)
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: root.dashboard.workshopDisplayName
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(DesktopScale.home.nameFont)
                                font.weight: Font.Black
                                color: Theme.textOnAccent
                            }
                        }
                        AbstractButton {
                            id: profitButton
                            objectName: "profitVisibilityButton"
                            readonly property bool hidden: root.dashboard.profitHidden
                            readonly property real side: DesktopScale.home.profitButton
                            width: side
                            height: side
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.name: hidden ? Tr.t("إظهار الأرباح", "Show profits") : Tr.t("إخفاء الأرباح", "Hide profits")
                            ToolTip.visible: hovered
                            ToolTip.text: Accessible.name
                            background: Rectangle {
                                radius: Math.max(12, 0.36 * profitButton.side)
                                color: Theme.alpha(Theme.textOnAccent, profitButton.hidden ? 0.24 : 0.17)
                                border.width: 1
                                border.color: Theme.alpha(Theme.textOnAccent, 0.24)
                                Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
                            }
                            contentItem: Item {
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: profitButton.hidden ? "eye" : "eye-off"
                                    size: Math.max(16, 0.48 * profitButton.side)
                                    color: Theme.textOnAccent
                                }
                            }
                            onClicked: root.dashboard.setProfitHidden(!hidden)
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: DesktopScale.home.chipGap
                        Repeater {
                            model: [
                                { icon: "dollar-coin", label: Tr.t("ربح اليوم", "Today profit"), value: root.dashboard.todayProfitText },
                                { icon: "bar-chart", label: Tr.t("ربح الشهر", "Month profit"), value: root.dashboard.monthProfitText },
                                { icon: "smartphone", label: Tr.t("نشط الآن", "Active now"), value: String(root.dashboard.activeNowCount) }
                            ]
                            delegate: Rectangle {
                                id: heroMetric
                                required property var modelData
                                // At least 170 wide; never wider than the row, where the texts end with an ellipsis.
                                width: Math.min(greeting.width,
                                                Math.max(170, Math.max(metricLabel.implicitWidth, metricValue.implicitWidth) + 54))
                                height: metricColumn.implicitHeight + 20
                                radius: Theme.radiusXxl
                                color: Theme.alpha(Theme.textOnAccent, 0.16)
                                AppIcon {
                                    id: metricIcon
                                    anchors.left: parent.left
                                    anchors.leftMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: heroMetric.modelData.icon
                                    size: 20
                                    color: Theme.textOnAccent
                                }
                                Column {
                                    id: metricColumn
                                    anchors.left: metricIcon.right
                                    anchors.leftMargin: 10
                                    anchors.right: parent.right
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        id: metricLabel
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                        text: heroMetric.modelData.label
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.textCaption
                                        font.weight: Font.Bold
                                        color: Theme.alpha(Theme.textOnAccent, 0.74)
                                    }
                                    Text {
                                        id: metricValue
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                        text: heroMetric.modelData.value
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.textHeadingSmall
                                        font.weight: Font.Black
                                        color: Theme.textOnAccent
                                    }
                                }
                            }
                        }
                    }
                }

                // The pulse ring and today's three counts.
                Rectangle {
                    id: signalPanel
                    width: hero.beside ? (heroGrid.width - heroGrid.columnSpacing) * 0.4 : heroGrid.width
                    implicitHeight: Math.max(82, pulse.implicitHeight) + 28
                    radius: 20
                    color: Theme.alpha(Theme.textOnAccent, 0.14)
                    Row {
                        x: 14; y: 14
                        width: parent.width - 28
                        spacing: Theme.spacingXxl
                        Item {
                            width: 82; height: 82
                            // The ready share as a ring filled clockwise from the top over a faint track.
                            Shape {
                                id: ring
                                anchors.fill: parent
                                readonly property real ratio: root.dashboard.readyRatio
                                ShapePath {
                                    fillColor: Theme.transparent
                                    strokeColor: Theme.ringTrack
                                    strokeWidth: 8
                                    PathAngleArc { centerX: 41; centerY: 41; radiusX: 37; radiusY: 37; startAngle: 0; sweepAngle: 360 }
                                }
                                ShapePath {
                                    fillColor: Theme.transparent
                                    strokeColor: Theme.textOnAccent
                                    strokeWidth: ring.ratio > 0 ? 8 : 0
                                    capStyle: ShapePath.FlatCap
                                    PathAngleArc { centerX: 41; centerY: 41; radiusX: 37; radiusY: 37; startAngle: -90; sweepAngle: 360 * ring.ratio }
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "readyPercentText"
                                anchors.centerIn: parent
                                text: root.dashboard.readyPercent + "%"
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textHeadingLarge
                                font.weight: Font.Black
                                color: Theme.textOnAccent
                            }
                        }
                        Column {
                            id: pulse
                            // Narrow enough that each figure still reads with its label on a wide window.
                            width: Math.min(parent.width - 82 - 14, 380)
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 5
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                text: Tr.t("نبض الورشة اليوم", "Workshop pulse today")
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textTitleLarge
                                font.weight: Font.Black
                                color: Theme.textOnAccent
                            }
                            Repeater {
                                model: [
                                    { label: Tr.t("قيد التصليح", "In repair"), value: root.dashboard.inRepairCount },
                                    { label: Tr.t("جاهز للتسليم", "Ready"), value: root.dashboard.readyCount },
                                    { label: Tr.t("متأخر", "Overdue"), value: root.dashboard.overdueCount }
                                ]
                                delegate: Item {
                                    required property var modelData
                                    width: pulse.width
                                    height: pulseLabel.implicitHeight
                                    Text {
                                        id: pulseLabel
                                        textFormat: Text.PlainText
                                        anchors.left: parent.left
                                        horizontalAlignment: Text.AlignLeft
                                        width: parent.width - pulseValue.width - 8
                                        text: parent.modelData.label
                                        elide: Text.ElideRight
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.textSmall
                                        font.weight: Font.Bold
                                        color: Theme.alpha(Theme.textOnAccent, 0.76)
                                    }
                                    Text {
                                        id: pulseValue
                                        textFormat: Text.PlainText
                                        anchors.right: parent.right
                                        text: parent.modelData.value
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.textBody
                                        font.weight: Font.Black
                                        color: Theme.textOnAccent
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // --- body -------------------------------------------------------------------------
        Item {
            id: body
            width: parent.width
            implicitHeight: root.twoColumns ? Math.max(wide.implicitHeight, narrow.implicitHeight)
                                            : wide.implicitHeight + root.cardGap + narrow.implicitHeight
            readonly property real columnGap: DesktopScale.home.bodyColumnGap
            Column {
                id: wide
                width: root.twoColumns ? (body.width - body.columnGap) * 5 / 9 : body.width
                spacing: root.cardGap
                HomeStatsGrid { width: parent.width; dashboard: root.dashboard }
                HomeAgendaCard {
                    width: parent.width
                    dashboard: root.dashboard
                    onDeviceRequested: (id) => root.deviceRequested(id)
                }
                // The card a feature registered for the home canvas (the workflow analysis's).
                Loader {
                    objectName: "homeCardLoader"
                    width: parent.width
                    visible: status === Loader.Ready
                    source: root.cardPage
                }
            }
            Column {
                id: narrow
                width: root.twoColumns ? (body.width - body.columnGap) * 4 / 9 : body.width
                x: root.twoColumns ? wide.width + body.columnGap : 0
                y: root.twoColumns ? 0 : wide.implicitHeight + root.cardGap
                spacing: root.cardGap
                HomeQuickActionsCard {
                    width: parent.width
                    quickActions: root.quickActions
                    onQuickActionRequested: (index) => root.quickActionRequested(index)
                }
                HomeLatestDevicesCard {
                    width: parent.width
                    dashboard: root.dashboard
                    onDeviceRequested: (id) => root.deviceRequested(id)
                }
                HomeInventoryCard { width: parent.width; dashboard: root.dashboard }
            }
        }
    }
}
