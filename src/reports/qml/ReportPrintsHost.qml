import QtQuick
import Korvanta.AppUi
import Korvanta.Reports

// The sheets and questions of the shell's report prints, shown over the shell: the statistics
// print's period sheet, custom range and confirmation, and the whole-list confirmations. The
// shell loads one of these while the reports are part of the application; when it goes, its
// dialogs go with it and a run in progress ends with nothing printed.
// Each sheet is built the first time it is asked for and kept from then on: closed, the
// calendar and the period rows would hold hundreds of objects for a print most days never see.
Item {
    id: root
    objectName: "reportPrintsHost"

    StatsPrintFlow {
        id: flow
        objectName: "statsPrintFlow"
        operations: PrintedReportOps
        onRangeRequested: root.rangePicker().openRange(flow.pickerStart, flow.pickerEnd)
        onConfirmationRequested: root.confirmDialog().ask(flow.confirmationMessage, () => flow.confirm(),
                                                          () => flow.cancelAt(StatsPrintFlow.Confirm))
    }

    Connections {
        target: PrintedReportOps
        function onStatisticsPrintRequested() {
            flow.begin();
            root.periodSheet().open();
        }
        function onWholeListConfirmationRequested(list: int) {
            root.confirmDialog().ask(PrintedReportOps.confirmationMessage(list),
                                     () => PrintedReportOps.startWholeListPrint(list), null);
        }
    }

    // Builds the loader's sheet the first time it is asked for.
    function built(loader) {
        loader.active = true;
        return loader.item;
    }
    function periodSheet() { return root.built(periodSheetLoader); }
    function rangePicker() { return root.built(rangePickerLoader); }
    function confirmDialog() { return root.built(confirmDialogLoader); }

    // The sheets reach the flow by id: Qt 6.4 cannot build a bound component through a Loader.
    // qmllint disable unqualified
    Loader {
        id: periodSheetLoader
        active: false
        sourceComponent: StatsPeriodSheet {
            objectName: "statsPeriodSheet"
            periods: flow.periods
            onChosen: (value) => flow.choosePeriod(value)
            onDismissed: flow.cancelAt(StatsPrintFlow.Period)
        }
    }

    Loader {
        id: rangePickerLoader
        active: false
        sourceComponent: DateRangePickerDialog {
            objectName: "statsRangePicker"
            language: flow.pickerLanguage
            rightToLeft: Tr.isRightToLeft
            firstDay: flow.pickerFirstDay
            lastDay: flow.pickerLastDay
            onPicked: (fy, fm, fd, ly, lm, ld) => flow.chooseRange(fy, fm, fd, ly, lm, ld)
            onClosed: flow.cancelAt(StatsPrintFlow.Range)
        }
    }

    Loader {
        id: confirmDialogLoader
        active: false
        sourceComponent: ReportPrintConfirmDialog {
            objectName: "reportPrintConfirm"
        }
    }
    // qmllint enable unqualified
}
