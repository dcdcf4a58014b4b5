import QtQuick
import Korvanta.AppUi

// One number: the issues in red when there are any, else the warnings in amber, else the ok
// items in green.
InspectionStatusChip {
    required property var section
    objectName: "sectionSummary"
    text: section.issueCount > 0 ? section.issueCount : section.warningCount > 0 ? section.warningCount : section.okCount
    tone: Theme.severityTone(section.issueCount > 0 ? 2 : section.warningCount > 0 ? 1 : 0)
}
