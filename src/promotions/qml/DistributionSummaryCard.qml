import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Promotions

// The head of the distribution sheet: how many customers qualify, the first names, or in a
// caution box why nobody does.
Rectangle {
    id: card
    required property DistributionSheetState sheet
    objectName: "summaryCard"
    Layout.fillWidth: true
    implicitHeight: summary.implicitHeight + 28
    radius: Theme.radiusTile
    color: Theme.alpha(card.sheet.preview.count > 0 ? Theme.discountPurple : Theme.caution, Theme.isDark ? 0.14 : 0.07)
    border.width: 1
    border.color: Theme.alpha(card.sheet.preview.count > 0 ? Theme.discountPurple : Theme.caution, 0.35)
    ColumnLayout {
        id: summary
        anchors.fill: parent
        anchors.margins: 14
        spacing: Theme.spacingL
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                radius: 26
                color: card.sheet.preview.count > 0 ? Theme.discountPurple : Theme.caution
                Label {
                    textFormat: Text.PlainText
                    objectName: "eligibleCount"
                    anchors.centerIn: parent
                    text: card.sheet.preview.count
                    color: Theme.onColour
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    textFormat: Text.PlainText
                    objectName: "eligibleHeadline"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.sheet.preview.headline
                    color: Theme.titleText
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "eligibleNames"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignLeft
                    text: card.sheet.preview.names
                    color: Theme.textSecondary
                    font.pixelSize: Theme.bodySmall
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            visible: card.sheet.preview.count === 0
            implicitHeight: reasonRow.implicitHeight + 20
            radius: Theme.radiusL
            color: Theme.alpha(Theme.caution, Theme.isDark ? 0.18 : 0.10)
            border.width: 1
            border.color: Theme.alpha(Theme.caution, 0.45)
            RowLayout {
                id: reasonRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingM
                AppIcon { Layout.alignment: Qt.AlignTop; name: "help-circle"; size: 18; color: Theme.cautionDeep }
                Label {
                    textFormat: Text.PlainText
                    objectName: "zeroReason"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: card.sheet.preview.zeroReason
                    color: Theme.text
                    font.pixelSize: Theme.bodySmall
                }
            }
        }
    }
}
