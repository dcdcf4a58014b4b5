import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The calendar every form picks a day with (Qt 6.4 offers the month grid but no picker). It
// works in calendar days: `picked` gives the year, the month (1 to 12) and the day, and the
// caller decides what time of day that means. Days from `firstDay` to `lastDay` (by default
// 1 January 2020 to 1 January 2100) can be chosen; opened on a day outside them, it opens on
// the nearest one that can.
// The month grid builds its cells in a context of its own, which a bound component cannot
// take, so the file stays unbound and its cells reach the dialog by id.
// qmllint disable unqualified
AppDialog {
    id: root
    // "ar" writes the month and day names in Arabic; anything else in English.
    property string language: "en"
    property bool rightToLeft: false
    signal picked(int year, int month, int day)

    // The shown month (0 to 11, as the month grid counts) and the chosen day.
    property int shownYear: 2020
    property int shownMonth: 0
    property int chosenYear: 2020
    property int chosenMonth: 1
    property int chosenDay: 1

    property var firstDay: ({ year: 2020, month: 1, day: 1 })
    property var lastDay: ({ year: 2100, month: 1, day: 1 })
    readonly property var calendarLocale: Qt.locale(language === "ar" ? "ar" : "en_US")

    function dayKey(year, month, day) {
        return year * 10000 + month * 100 + day;
    }
    function selectable(year, month, day) {
        const key = dayKey(year, month, day);
        return key >= dayKey(firstDay.year, firstDay.month, firstDay.day)
            && key <= dayKey(lastDay.year, lastDay.month, lastDay.day);
    }
    // Opens on a day written "yyyy-MM-dd"; an unreadable text opens on the first day.
    function openOn(isoDay) {
        const parts = String(isoDay).split("-").map(Number);
        let day = { year: firstDay.year, month: firstDay.month, day: firstDay.day };
        if (parts.length === 3 && parts.every((n) => Number.isFinite(n)))
            day = { year: parts[0], month: parts[1], day: parts[2] };
        const key = dayKey(day.year, day.month, day.day);
        if (key < dayKey(firstDay.year, firstDay.month, firstDay.day))
            day = firstDay;
        else if (key > dayKey(lastDay.year, lastDay.month, lastDay.day))
            day = lastDay;
        chosenYear = day.year;
        chosenMonth = day.month;
        chosenDay = day.day;
        shownYear = day.year;
        shownMonth = day.month - 1;
        open();
    }
    function moveMonth(step) {
        const index = shownYear * 12 + shownMonth + step;
        const first = firstDay.year * 12 + firstDay.month - 1;
        const last = lastDay.year * 12 + lastDay.month - 1;
        const bounded = Math.max(first, Math.min(last, index));
        shownYear = Math.floor(bounded / 12);
        shownMonth = bounded % 12;
    }
    readonly property bool canGoBack: shownYear * 12 + shownMonth > firstDay.year * 12 + firstDay.month - 1
    readonly property bool canGoOn: shownYear * 12 + shownMonth < lastDay.year * 12 + lastDay.month - 1

    width: 380
    padding: 18

    contentItem: ColumnLayout {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            PillIconButton {
                objectName: "datePickerPrevious"
                // The icon turns with the mirrored layout by itself.
                iconName: "chevron-left"
                tooltip: root.language === "ar" ? "الشهر السابق" : "Previous month"
                enabled: root.canGoBack
                focusPolicy: Qt.StrongFocus
                onClicked: root.moveMonth(-1)
            }
            Label {
                textFormat: Text.PlainText
                objectName: "datePickerTitle"
                Layout.fillWidth: true
                text: root.calendarLocale.standaloneMonthName(root.shownMonth, Locale.LongFormat) + " " + root.shownYear
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                color: Theme.titleText
            }
            PillIconButton {
                objectName: "datePickerNext"
                iconName: "chevron-right"
                tooltip: root.language === "ar" ? "الشهر التالي" : "Next month"
                enabled: root.canGoOn
                focusPolicy: Qt.StrongFocus
                onClicked: root.moveMonth(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: root.calendarLocale // qmllint disable type
            delegate: Label {
                textFormat: Text.PlainText
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.labelMedium
                font.weight: Font.DemiBold
                color: Theme.muted
            }
        }

        MonthGrid {
            id: grid
            objectName: "datePickerGrid"
            Layout.fillWidth: true
            month: root.shownMonth
            year: root.shownYear
            locale: root.calendarLocale // qmllint disable type
            delegate: AbstractButton {
                id: cell
                required property int day
                required property int month
                required property int year
                required property bool today
                readonly property bool inMonth: cell.month === grid.month
                readonly property bool canPick: cell.inMonth && root.selectable(cell.year, cell.month + 1, cell.day)
                readonly property bool chosen: cell.inMonth && cell.year === root.chosenYear
                                               && cell.month + 1 === root.chosenMonth && cell.day === root.chosenDay
                objectName: "datePickerDay"
                implicitHeight: 40
                enabled: cell.canPick
                hoverEnabled: true
                onClicked: {
                    root.chosenYear = cell.year;
                    root.chosenMonth = cell.month + 1;
                    root.chosenDay = cell.day;
                }
                background: Rectangle {
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    radius: 19
                    color: cell.chosen ? Theme.accent : cell.hovered && cell.canPick ? Theme.hover : Theme.transparent
                    border.width: cell.today && !cell.chosen ? 1.5 : 0
                    border.color: Theme.accent
                }
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: cell.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.bodyMedium
                    font.weight: cell.chosen ? Font.Bold : Font.Normal
                    color: cell.chosen ? Theme.textOnAccent : cell.canPick ? Theme.text : Theme.alpha(Theme.muted, 0.45)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "datePickerCancel"
                outlined: true
                text: root.language === "ar" ? "إلغاء" : "Cancel"
                focusPolicy: Qt.StrongFocus
                onClicked: root.reject()
            }
            AppButton {
                objectName: "datePickerConfirm"
                text: root.language === "ar" ? "موافق" : "OK"
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    root.picked(root.chosenYear, root.chosenMonth, root.chosenDay);
                    root.accept();
                }
            }
        }
    }
}
