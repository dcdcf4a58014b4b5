import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The date row of the purchase and sale forms: a calendar icon, the caption and the chosen
// day, and a chevron; a tap opens the shared day picker over ten years either side of today.
Rectangle {
    id: root
    property string caption
    property string dateText
    property string dateIso
    property int firstYear: 2016
    signal picked(int year, int month, int day)

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: Theme.fieldRadius + 4
    color: area.containsMouse ? Theme.hover : Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder
    activeFocusOnTab: true
    Keys.onReturnPressed: root.openPicker()
    Keys.onSpacePressed: root.openPicker()

    function openPicker() {
        picker.firstDay = { year: root.firstYear, month: 1, day: 1 };
        picker.lastDay = { year: root.firstYear + 20, month: 1, day: 1 };
        picker.openOn(root.dateIso);
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingL
        AppIcon { name: "calendar"; size: 20; color: Theme.accent }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Text" : ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.caption + ": " + root.dateText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        AppIcon { name: "chevron-left"; rotation: -90; size: 16; color: Theme.muted }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openPicker()
    }
    DatePickerDialog {
        id: picker
        objectName: root.objectName.length > 0 ? root.objectName + "Picker" : ""
        language: Workshop.settings.regional.isArabicLanguage ? "ar" : "en"
        rightToLeft: Tr.isRightToLeft
        onPicked: (year, month, day) => root.picked(year, month, day)
    }
}
