import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A ranking: its header, then one row per entry with the rank, the text and the count.
SoftCard {
    id: root
    property var panel: ({})
    readonly property color tone: panel.color || Theme.accent
    readonly property var entries: panel.entries || []

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        SectionHeader {
            Layout.fillWidth: true
            title: root.panel.title || ""
            color: root.tone
        }
        EmptyState {
            Layout.fillWidth: true
            visible: root.entries.length === 0
            icon: "bar-chart"
            message: root.panel.emptyText || ""
        }
        // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
        // qmllint disable unqualified
        Repeater {
            model: root.entries
            delegate: RowLayout {
                id: entryRow
                required property var modelData
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: Theme.radiusS
                    color: Theme.alpha(root.tone, 0.14)
                    Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: String(entryRow.modelData.rank)
                        color: Theme.ink(root.tone)
                        font.pixelSize: Theme.textSmall
                        font.weight: Font.ExtraBold
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: entryRow.modelData.label
                    color: Theme.text
                    font.pixelSize: Theme.textBody
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Rectangle {
                    implicitWidth: Math.max(32, countLabel.implicitWidth + 16)
                    implicitHeight: countLabel.implicitHeight + 6
                    radius: height / 2
                    color: Theme.alpha(root.tone, 0.14)
                    Label {
                        id: countLabel
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: String(entryRow.modelData.count)
                        color: Theme.ink(root.tone)
                        font.pixelSize: Theme.textSmall
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
