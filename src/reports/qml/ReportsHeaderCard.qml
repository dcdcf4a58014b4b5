import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.AppUi.Items
import Korvanta.Reports

// The month's result on the accent colour: title and update time, the month chip, the month's
// net profit and five mini facts.
Rectangle {
    id: root
    objectName: "reportsHeaderCard"
    property var header: ({})
    property ReportsPageState pageState
    readonly property var facts: header.facts || []

    implicitHeight: content.implicitHeight + 2 * 20
    radius: Theme.cardRadius
    color: Theme.accent
    border.width: 1
    border.color: Theme.alpha(Theme.textOnAccent, 0.18)

    BoxShadow {
        box: root
        radius: root.radius
        blur: 26
        offsetY: 10
        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.24)
    }
    WelcomeCardPattern {
        anchors.fill: parent
        radius: root.radius
    }

    ColumnLayout {
        id: content
        x: 20
        y: 20
        width: root.width - 40
        spacing: Theme.spacingXxl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    objectName: "reportsTitle"
                    Layout.fillWidth: true
                    text: root.header.title || ""
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.textDisplaySmall
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    objectName: "reportsUpdated"
                    Layout.fillWidth: true
                    text: root.header.updated || ""
                    color: Theme.alpha(Theme.textOnAccent, 0.82)
                    font.pixelSize: Theme.textSmall
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                objectName: "reportsMonthChip"
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: chipRow.implicitHeight + 10
                radius: height / 2
                color: Theme.alpha(Theme.textOnAccent, 0.16)
                RowLayout {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: Theme.spacingS
                    AppIcon {
                        name: "trending-up"
                        size: 16
                        color: root.header.profitColor || Theme.textOnAccent
                        // The arrow points down and to the end when the month is at a loss.
                        transform: Scale {
                            origin.y: 8
                            yScale: root.header.rising === false ? -1 : 1
                        }
                        mirror: LayoutMirroring.enabled
                    }
                    Label {
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        text: root.header.chip || ""
                        color: root.header.profitColor || Theme.textOnAccent
                        font.pixelSize: Theme.textSmall
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: profitColumn.implicitHeight + 28
            radius: Theme.radiusTile
            color: Theme.alpha(Theme.textOnAccent, 0.12)
            ColumnLayout {
                id: profitColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: Theme.spacingXs
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: root.header.profitLabel || ""
                    color: Theme.alpha(Theme.textOnAccent, 0.85)
                    font.pixelSize: Theme.textBody
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    objectName: "reportsMonthProfit"
                    Layout.fillWidth: true
                    text: root.header.profit || ""
                    color: root.header.profitColor || Theme.textOnAccent
                    font.pixelSize: Theme.textDisplay
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: root.header.note || ""
                    color: Theme.alpha(Theme.textOnAccent, 0.78)
                    font.pixelSize: Theme.textSmall
                    wrapMode: Text.Wrap
                }
            }
        }

        Flow {
            id: factsFlow
            objectName: "reportsMiniFacts"
            Layout.fillWidth: true
            spacing: Theme.spacingL
            readonly property real tileWidth: root.pageState ? root.pageState.metricTileWidth(width, 140) : 140
            // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
            // qmllint disable unqualified
            Repeater {
                model: root.facts
                delegate: ReportMiniFact {
                    required property var modelData
                    width: factsFlow.tileWidth
                    label: modelData.label
                    value: modelData.value
                    // A tone's own colour is lost on the accent card: the value keeps
                    // the light text, tinted towards its tone.
                    valueColor: Qt.tint(Theme.textOnAccent, Theme.alpha(modelData.color, 0.4))
                }
            }
        }
    }
    // qmllint enable unqualified
}
