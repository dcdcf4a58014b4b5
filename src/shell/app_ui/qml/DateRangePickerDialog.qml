import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The calendar a range of days is picked with, built like the one-day picker on the month
// grid: the first press sets the start, the second the end (an earlier day swaps the two),
// a third starts again. `picked` gives both days as year, month (1 to 12) and day, the
// earlier first. Days from `firstDay` to `lastDay` can be chosen.
// The month grid builds its cells in a context of its own, which a bound component cannot
// take, so the file stays unbound and its cells reach the dialog by id.
// qmllint disable unqualified
AppDialog {
    id: root
    // "ar" writes the month and day names in Arabic; anything else in English.
    property string language: "en"
    property bool rightToLeft: false
    signal picked(int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth, int lastDay)

    property int shownYear: 2020
    property int shownMonth: 0
    // The chosen days as yyyyMMdd keys; 0 while not chosen.
    property int startKey: 0
    property int endKey: 0

    property var firstDay: ({ year: 2020, month: 1, day: 1 })
    property var lastDay: ({ year: 2100, month: 1, day: 1 })
    readonly property var calendarLocale: Qt.locale(language === "ar" ? "ar" : "en_US")
    readonly property bool complete: startKey > 0 && endKey > 0

    function dayKey(year, month, day) {
        return year * 10000 + month * 100 + day;
    }
    function keyOf(day) {
        return dayKey(day.year, day.month, day.day);
    }
    function selectable(year, month, day) {
        const key = dayKey(year, month, day);
        return key >= keyOf(firstDay) && key <= keyOf(lastDay);
    }
    // Written with the calendar's own digits, as the grid writes its days.
    function dayText(key) {
        if (key <= 0)
            return "—";
        const pad = (n) => (n < 10 ? "0" : "") + n;
        return Math.floor(key / 10000) + "/" + pad(Math.floor(key / 100) % 100) + "/" + pad(key % 100);
    }
    function bounded(key) {
        return Math.max(keyOf(firstDay), Math.min(keyOf(lastDay), key));
    }
    // Opens on the range from `start` to `end` ({year, month, day}), showing the end's month.
    function openRange(start, end) {
        startKey = bounded(keyOf(start));
        endKey = bounded(keyOf(end));
        if (endKey < startKey) {
            const earlier = endKey;
            endKey = startKey;
            startKey = earlier;
        }
        shownYear = Math.floor(endKey / 10000);
        shownMonth = Math.floor(endKey / 100) % 100 - 1;
        open();
    }
    function press(year, month, day) {
        const key = dayKey(year, month, day);
        if (startKey === 0 || endKey !== 0) {
            startKey = key;
            endKey = 0;
        } else if (key < startKey) {
            endKey = startKey;
            startKey = key;
        } else {
            endKey = key;
        }
    }
    function moveMonth(step) {
        const index = shownYear * 12 + shownMonth + step;
        const first = firstDay.year * 12 + firstDay.month - 1;
        const last = lastDay.year * 12 + lastDay.month - 1;
        const kept = Math.max(first, Math.min(last, index));
        shownYear = Math.floor(kept / 12);
        shownMonth = kept % 12;
    }
    readonly property bool canGoBack: shownYear * 12 + shownMonth > firstDay.year * 12 + firstDay.month - 1
    readonly property bool canGoOn: shownYear * 12 + shownMonth < lastDay.year * 12 + lastDay.month - 1

    parent: Overlay.overlay
    Overlay.modal: Rectangle { color: Theme.scrim }
    width: 400
    padding: 18
    onOpened: confirmButton.forceActiveFocus()

    contentItem: ColumnLayout {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl

        Label {
            objectName: "rangePickerHeading"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("اختر الفترة", "Select period")
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
            color: Theme.titleText
        }

        // The two ends as chosen so far.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Repeater {
                model: [
                    { label: Tr.t("من", "From"), key: root.startKey, name: "rangePickerStart" },
                    { label: Tr.t("إلى", "To"), key: root.endKey, name: "rangePickerEnd" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    objectName: modelData.name
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: endColumn.implicitHeight + 16
                    radius: Theme.radiusXl
                    color: Theme.alpha(Theme.accent, modelData.key > 0 ? 0.10 : 0.04)
                    border.width: 1
                    border.color: Theme.alpha(Theme.accent, modelData.key > 0 ? 0.45 : 0.18)
                    Column {
                        id: endColumn
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: Theme.spacingXxs
                        Label {
                            textFormat: Text.PlainText
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.label
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.DemiBold
                            color: Theme.muted
                        }
                        Label {
                            textFormat: Text.PlainText
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: root.dayText(modelData.key)
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.Bold
                            color: Theme.titleText
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            PillIconButton {
                objectName: "rangePickerPrevious"
                iconName: "chevron-left"
                tooltip: Tr.t("الشهر السابق", "Previous month")
                enabled: root.canGoBack
                focusPolicy: Qt.StrongFocus
                onClicked: root.moveMonth(-1)
            }
            Label {
                textFormat: Text.PlainText
                objectName: "rangePickerTitle"
                Layout.fillWidth: true
                text: root.calendarLocale.standaloneMonthName(root.shownMonth, Locale.LongFormat) + " " + root.shownYear
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                color: Theme.titleText
            }
            PillIconButton {
                objectName: "rangePickerNext"
                iconName: "chevron-right"
                tooltip: Tr.t("الشهر التالي", "Next month")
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
            objectName: "rangePickerGrid"
            Layout.fillWidth: true
            month: root.shownMonth
            year: root.shownYear
            spacing: 0
            locale: root.calendarLocale // qmllint disable type
            delegate: AbstractButton {
                id: cell
                required property int day
                required property int month
                required property int year
                required property bool today
                readonly property bool inMonth: cell.month === grid.month
                readonly property int key: root.dayKey(cell.year, cell.month + 1, cell.day)
                readonly property bool canPick: cell.inMonth && root.selectable(cell.year, cell.month + 1, cell.day)
                readonly property bool isEnd: cell.inMonth && (cell.key === root.startKey || cell.key === root.endKey)
                readonly property bool inside: cell.inMonth && root.complete && cell.key > root.startKey && cell.key < root.endKey
                objectName: "rangePickerDay"
                implicitHeight: 40
                enabled: cell.canPick
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                onClicked: root.press(cell.year, cell.month + 1, cell.day)
                Keys.onReturnPressed: cell.clicked()
                Keys.onEnterPressed: cell.clicked()
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        visible: cell.inside
                        color: Theme.alpha(Theme.accent, 0.14)
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 38
                        height: 38
                        radius: 19
                        color: cell.isEnd ? Theme.accent : cell.hovered && cell.canPick ? Theme.hover : Theme.transparent
                        border.width: (cell.today && !cell.isEnd) || cell.visualFocus ? 1.5 : 0
                        border.color: cell.visualFocus ? Theme.titleText : Theme.accent
                    }
                }
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: cell.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.bodyMedium
                    font.weight: cell.isEnd ? Font.Bold : Font.Normal
                    color: cell.isEnd ? Theme.textOnAccent : cell.canPick ? Theme.text : Theme.alpha(Theme.muted, 0.45)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "rangePickerCancel"
                outlined: true
                text: Tr.t("إلغاء", "Cancel")
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                onClicked: root.reject()
            }
            AppButton {
                id: confirmButton
                objectName: "rangePickerConfirm"
                text: Tr.t("موافق", "OK")
                enabled: root.complete
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                onClicked: {
                    const start = root.startKey;
                    const end = root.endKey;
                    root.picked(Math.floor(start / 10000), Math.floor(start / 100) % 100, start % 100,
                                Math.floor(end / 10000), Math.floor(end / 100) % 100, end % 100);
                    root.accept();
                }
            }
        }
    }
}
