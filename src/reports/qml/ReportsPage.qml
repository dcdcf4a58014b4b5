import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports

// The reports section: the month's header card, then six report tabs and the section of the
// selected one. Every figure and text comes from the page state; the page lays them out.
AppPage {
    id: root
    objectName: "reportsPage"
    // The window's height decides the daily chart's height.
    property real screenHeight: root.Window.window ? root.Window.window.height : 820

    ReportsPageState {
        id: page
        objectName: "reportsState"
        operations: ReportsOps
        onSelectedTabChanged: fadeIn.restart()
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.isDark ? Theme.backgroundTop : Theme.card }
            GradientStop {
                position: 1
                color: Qt.tint(Theme.isDark ? Theme.backgroundBottom : Theme.card,
                               Theme.alpha(Theme.accent, Theme.isDark ? 0.05 : 0.08))
            }
        }
    }

    // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
    // qmllint disable unqualified
    Flickable {
        id: scroller
        objectName: "reportsScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.gapLarge
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.gapLarge + 4
            y: Theme.gapLarge
            width: scroller.width - 2 * (Theme.gapLarge + 4)
            spacing: Theme.spacingXxl

            ReportsHeaderCard {
                Layout.fillWidth: true
                header: page.header
                pageState: page
            }

            Item {
                id: strip
                objectName: "reportsTabStrip"
                readonly property bool scrolls: page.tabStripScrolls(width)
                readonly property real cardWidth: page.tabCardWidth(width)
                Layout.fillWidth: true
                implicitHeight: scrolls ? 122 : wrapped.implicitHeight

                Flow {
                    id: wrapped
                    visible: !strip.scrolls
                    width: parent.width
                    spacing: Theme.spacingL
                    Repeater {
                        model: strip.scrolls ? [] : page.tabs
                        delegate: tabCard
                    }
                }
                ListView {
                    visible: strip.scrolls
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    spacing: Theme.spacingL
                    clip: true
                    model: strip.scrolls ? page.tabs : []
                    delegate: tabCard
                }
            }

            Column {
                id: sectionColumn
                objectName: "reportsSection"
                Layout.fillWidth: true
                spacing: Theme.spacingXxl
                opacity: 1

                NumberAnimation {
                    id: fadeIn
                    target: sectionColumn
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 180
                    easing.type: Easing.OutCubic
                }

                Repeater {
                    model: page.section ? page.section.rows : []
                    delegate: Grid {
                        id: rowGrid
                        required property var modelData
                        readonly property var panels: modelData.panels
                        readonly property bool beside: page.sideBySide(sectionColumn.width, panels.length)
                        readonly property real panelWidth: beside
                                                           ? (sectionColumn.width - 14 * (panels.length - 1)) / panels.length
                                                           : sectionColumn.width
                        width: sectionColumn.width
                        columns: beside ? panels.length : 1
                        columnSpacing: Theme.spacingXxl
                        rowSpacing: Theme.spacingXxl
                        Repeater {
                            model: rowGrid.panels
                            delegate: ReportPanel {
                                required property var modelData
                                width: rowGrid.panelWidth
                                panel: modelData
                                pageState: page
                                screenHeight: root.screenHeight
                            }
                        }
                    }
                }
            }
        }
    }

    // One report tab's card, for the wrapping strip and the sideways one alike.
    Component {
        id: tabCard
        ReportSectionTabCard {
            required property var modelData
            required property int index
            objectName: "reportsTab" + index
            width: strip.cardWidth
            height: strip.scrolls ? 122 : implicitHeight
            label: modelData.label
            subtitle: modelData.subtitle
            icon: modelData.icon
            badge: modelData.badge
            selected: index === page.selectedTab
            onActivated: page.selectTab(index)
        }
    }
    // qmllint enable unqualified
}
