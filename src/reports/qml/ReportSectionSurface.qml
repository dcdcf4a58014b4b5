import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Reports

// A titled panel of a report section: the accent bar beside the title and subtitle, then its
// blocks (tiles, lines, progress rows, notes, charts) under them.
SoftCard {
    id: root
    property var panel: ({})
    property ReportsPageState pageState
    property real screenHeight: 820
    readonly property bool hasSubtitle: (panel.subtitle || "").length > 0

    padding: 16

    contentItem: ColumnLayout {
        spacing: Theme.spacingXl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 4
                Layout.preferredHeight: root.hasSubtitle ? 38 : 22
                radius: 2
                color: root.panel.accent || Theme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: root.panel.title || ""
                    color: Theme.titleText
                    font.pixelSize: Theme.textHeading
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    visible: root.hasSubtitle
                    text: root.panel.subtitle || ""
                    color: Theme.muted
                    font.pixelSize: Theme.textSmall
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
        // qmllint disable unqualified
        Repeater {
            model: root.panel.blocks || []
            delegate: ReportPanelBlock {
                required property var modelData
                Layout.fillWidth: true
                block: modelData
                pageState: root.pageState
                screenHeight: root.screenHeight
            }
        }
    }
    // qmllint enable unqualified
}
