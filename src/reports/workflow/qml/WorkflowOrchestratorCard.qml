pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports.Workflow

// "AI Workflow Orchestrator" on the home screen: the last analysis in brief (summary, counts,
// the top risk and the top priority now), "Analyze now" and "View details".
SoftCard {
    id: root
    objectName: "workflowOrchestratorCard"

    WorkflowViewState { id: view; workshop: Workshop; operations: WorkflowOps }

    contentItem: Column {
        spacing: Theme.spacingXl

        Item {
            width: parent.width
            height: Math.max(tile.height, titles.implicitHeight)
            WorkflowSparklesTile { id: tile; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter }
            Column {
                id: titles
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: badge.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingXxs
                Text {
                    width: parent.width
                    text: Tr.t("مدير سير العمل الذكي", "AI Workflow Orchestrator")
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitleLarge
                    font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: Tr.t("طابور يومي + توقع التأخير قبل حدوثه", "Daily queue + delay prediction before it happens")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                }
            }
            TinyInfoChip {
                id: badge
                objectName: "workflowBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                tone: view.hasResult ? Theme.success : Theme.muted
                iconName: view.hasResult ? "sparkles" : "clock"
                text: view.badgeText
            }
        }

        WorkflowSummaryBox {
            width: parent.width
            text: view.summaryText
            alarming: view.summaryAlarming
        }

        WorkflowErrorNotice {
            objectName: "workflowErrorNotice"
            width: parent.width
            visible: view.errorText.length > 0
            text: view.errorText
        }

        Flow {
            objectName: "workflowChips"
            width: parent.width
            spacing: Theme.spacingM
            Repeater {
                model: view.chips
                delegate: TinyInfoChip {
                    required property var modelData
                    maxWidth: parent ? parent.width : 100000
                    tone: modelData.color
                    iconName: modelData.icon
                    text: modelData.text
                }
            }
        }

        Rectangle {
            objectName: "topPriorityPanel"
            visible: view.hasTopPriority
            width: parent.width
            implicitHeight: topColumn.implicitHeight + 20
            radius: Theme.radiusXl
            color: Theme.raised
            border.width: 1
            border.color: Theme.surfaceBorder
            Column {
                id: topColumn
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: riskPill.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                // The ticket id is a stored text: it is drawn in bold beside the label, never
                // read as markup.
                Row {
                    width: parent.width
                    Text {
                        id: topPriorityLabel
                        textFormat: Text.PlainText
                        text: Tr.t("الأولوية الآن", "Top priority now") + ": "
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textBody
                    }
                    Text {
                        width: Math.max(0, parent.width - topPriorityLabel.width)
                        textFormat: Text.PlainText
                        text: "#" + view.topTicketId
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textBody
                        font.weight: Font.Bold
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: view.topLine
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                }
            }
            TinyInfoChip {
                id: riskPill
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                tone: view.topRiskColor
                text: view.topRiskLabel
            }
        }

        Row {
            width: parent.width
            spacing: Theme.spacingL
            WorkflowActionButton {
                objectName: "analyzeNowButton"
                width: (parent.width - parent.spacing) / 2
                text: Tr.t("حلّل الآن", "Analyze now")
                iconName: "refresh"
                busy: view.isRunning
                enabled: !view.isRunning
                onClicked: WorkflowOps.runWorkflowOrchestrator(true)
            }
            WorkflowActionButton {
                objectName: "viewDetailsButton"
                width: (parent.width - parent.spacing) / 2
                tonal: false
                text: Tr.t("عرض التفاصيل", "View details")
                iconName: "layers"
                enabled: view.hasResult
                onClicked: if (view.openSheet()) sheet.open()
            }
        }
    }

    WorkflowDetailsSheet {
        id: sheet
        objectName: "workflowDetailsSheet"
        parent: Overlay.overlay
        view: view
    }
}
