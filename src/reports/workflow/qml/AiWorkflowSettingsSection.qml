import QtQuick
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Reports.Workflow

// "AI Workflow Orchestrator" in the settings: the switch, whether the analysis is on and
// whether its last run failed, "Analyze now" and when it last ran.
SoftCard {
    id: root
    objectName: "aiWorkflowSection"

    WorkflowViewState { id: view; workshop: Workshop; operations: WorkflowOps }

    contentItem: ColumnLayout {
        spacing: Theme.spacingXl

        SwitchRow {
            objectName: "togetherAiSwitch"
            Layout.fillWidth: true
            iconName: "sparkles"
            title: Tr.t("تفعيل التحليل الذكي", "Enable smart analysis")
            hint: Tr.t("يعرض مخاطر التأخير، ويبني ترتيب تنفيذ يومي للفنيين، ويقترح إعادة توزيع ضغط العمل مع توصيات ذكية للمخزون.",
                       "Shows delay risk, builds daily technician execution order, and suggests workload rebalance with smart inventory recommendations.")
            checked: view.isEnabled
            onToggled: (on) => WorkflowOps.updateTogetherAiEnabled(on)
        }

        Rectangle {
            objectName: "aiStatusPanel"
            Layout.fillWidth: true
            implicitHeight: statusColumn.implicitHeight + 24
            radius: Theme.radiusXl
            color: Theme.raised
            border.width: 1
            border.color: Theme.surfaceBorder
            ColumnLayout {
                id: statusColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: Theme.spacingL
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    AppIcon {
                        name: view.isEnabled ? "sparkles" : "warning"
                        size: 20
                        color: view.isEnabled ? Theme.accent : Theme.cautionDeep
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "aiStatusText"
                        Layout.fillWidth: true
                        text: view.isEnabled ? Tr.t("مدعوم بالذكاء", "AI Powered")
                                             : Tr.t("مدير سير العمل الذكي معطّل حالياً", "AI workflow orchestrator is currently disabled")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textBody
                        font.weight: Font.Bold
                    }
                }
                WorkflowErrorNotice {
                    objectName: "aiErrorNotice"
                    Layout.fillWidth: true
                    visible: view.errorText.length > 0
                    text: view.errorText
                }
            }
        }

        WorkflowActionButton {
            objectName: "sectionAnalyzeButton"
            Layout.fillWidth: true
            text: Tr.t("حلّل الآن", "Analyze now")
            iconName: "refresh"
            busy: view.isRunning
            enabled: !view.isRunning
            onClicked: WorkflowOps.runWorkflowOrchestrator(true)
        }

        Text {
            textFormat: Text.PlainText
            objectName: "lastAnalysisLine"
            Layout.fillWidth: true
            text: view.lastAnalysisText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textCaption
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: Tr.t("يتم تحديث النتائج فوراً بعد كل تشغيل دون الحاجة لإعدادات API يدوية هنا.",
                       "Results refresh instantly after each run without manual API settings here.")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textCaption
        }
    }
}
