pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The bottom sheet of the statistics print: one row per period. A row closes the sheet with
// its period; Esc, a press outside or the close button close it with none.
AppDialog {
    id: root
    property var periods: []
    signal chosen(int value)
    signal dismissed()
    property bool answered: false

    function focusRow(index) {
        const row = rows.itemAt(Math.max(0, Math.min(rows.count - 1, index)));
        if (row)
            row.forceActiveFocus();
    }
    function choose(value) {
        root.answered = true;
        root.close();
        root.chosen(value);
    }

    parent: Overlay.overlay
    focus: true
    width: Math.min(460, (parent ? parent.width : 460) - 24)
    x: ((parent ? parent.width : width) - width) / 2
    y: (parent ? parent.height : height) - height - 12
    padding: 0
    Overlay.modal: Rectangle { color: Theme.scrim }
    onAboutToShow: root.answered = false
    onOpened: root.focusRow(0)
    onClosed: {
        if (!root.answered)
            root.dismissed();
    }

    centred: false
    cornerRadius: 24

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXs
        SheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 6
            spacing: Theme.spacingL
            Rectangle {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 11
                color: Theme.alpha(Theme.accent, 0.12)
                AppIcon { anchors.centerIn: parent; name: "printer"; size: 19; color: Theme.accent }
            }
            Label {
                objectName: "statsSheetTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("طباعة تقرير الإحصائيات", "Print statistics report")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
                wrapMode: Text.Wrap
            }
            PillIconButton {
                objectName: "closeStatsSheetButton"
                iconName: "x"
                tint: Theme.textSecondary
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        Repeater {
            id: rows
            model: root.periods
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "statsPeriod_" + row.index
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                focusPolicy: Qt.StrongFocus
                onClicked: root.choose(row.modelData.value)
                Keys.onReturnPressed: row.clicked()
                Keys.onEnterPressed: row.clicked()
                Keys.onDownPressed: root.focusRow(row.index + 1)
                Keys.onUpPressed: root.focusRow(row.index - 1)
                background: Rectangle {
                    radius: Theme.radiusXl
                    color: row.hovered || row.visualFocus ? Theme.hover : Theme.transparent
                    border.width: row.visualFocus ? 2 : 0
                    border.color: Theme.titleText
                }
                contentItem: RowLayout {
                    spacing: Theme.spacingXl
                    AppIcon { name: row.modelData.icon; size: 20; color: Theme.accent }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: row.modelData.label
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                    AppIcon { name: "chevron-right"; mirror: Tr.isRightToLeft; size: 16; color: Theme.muted }
                }
            }
        }
        Item { Layout.preferredHeight: 10 }
    }
}
