pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// A section of the report: its symbol in the section's accent, the title and the summary,
// then one tile per item.
SoftCard {
    id: root
    required property var section
    signal copyImeiRequested(string value)
    padding: 14

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.spacingM
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Rectangle {
                width: 36; height: 36; radius: 11
                color: Theme.alpha(root.section.color, Theme.isDark ? 0.2 : 0.12)
                InspectionIcon { anchors.centerIn: parent; name: root.section.icon; size: 20; color: root.section.color }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: root.section.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
            InspectionSectionSummary { section: root.section }
        }
        Repeater {
            model: root.section.items
            delegate: InspectionItemTile {
                required property var modelData
                Layout.fillWidth: true
                item: modelData
                onCopyImeiRequested: (value) => root.copyImeiRequested(value)
            }
        }
    }
}
