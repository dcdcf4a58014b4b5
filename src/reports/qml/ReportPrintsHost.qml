import QtQuick
import Korvanta.AppUi
import Korvanta.Reports

// The sheets and questions of the shell's report prints, shown over the shell: the statistics
// print's period sheet, custom range and confirmation, and the whole-list confirmations. The
// shell loads one of these while the reports are part of the application; when it goes, its
// dialogs go with it and a run in progress ends with nothing printed.
Item {
    id: root
    objectName: "reportPrintsHost"

    StatsPrintFlow {
        id: flow
        objectName: "statsPrintFlow"
        operations: PrintedReportOps
        onRangeRequested: rangePicker.openRange(flow.pickerStart, flow.pickerEnd)
        onConfirmationRequested: confirmDialog.ask(flow.confirmationMessage, () => flow.confirm(),
                                                   () => flow.cancelAt(StatsPrintFlow.Confirm))
    }

    Connections {
        target: PrintedReportOps
        function onStatisticsPrintRequested() {
            flow.begin();
            periodSheet.open();
        }
        function onWholeListConfirmationRequested(list: int) {
            confirmDialog.ask(PrintedReportOps.confirmationMessage(list), () => PrintedReportOps.startWholeListPrint(list), null);
        }
    }

    StatsPeriodSheet {
        id: periodSheet
        objectName: "statsPeriodSheet"
        periods: flow.periods
        onChosen: (value) => flow.choosePeriod(value)
        onDismissed: flow.cancelAt(StatsPrintFlow.Period)
    }

    DateRangePickerDialog {
        id: rangePicker
        objectName: "statsRangePicker"
        language: flow.pickerLanguage
        rightToLeft: Tr.isRightToLeft
        firstDay: flow.pickerFirstDay
        lastDay: flow.pickerLastDay
        onPicked: (fy, fm, fd, ly, lm, ld) => flow.chooseRange(fy, fm, fd, ly, lm, ld)
        onClosed: flow.cancelAt(StatsPrintFlow.Range)
    }

    ReportPrintConfirmDialog {
        id: confirmDialog
        objectName: "reportPrintConfirm"
    }
}
