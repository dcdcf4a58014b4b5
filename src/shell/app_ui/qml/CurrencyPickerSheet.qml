import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The currency sheet: a search over codes, names and symbols, by code, the current one
// marked. `picked` carries the chosen code; dismissing the sheet gives nothing.
// The row is built by the sheet's list and reaches this sheet by id.
// qmllint disable unqualified
PickerSheet {
    id: root
    objectName: "currencyPickerSheet"
    signal picked(string code)

    function openFor(selectedCode) {
        picker.selectedCode = selectedCode;
        picker.reset();
        root.query = "";
        root.open();
    }

    CurrencyPickerState { id: picker }

    searchHint: Tr.t("ابحث برمز أو اسم العملة", "Search by currency code or name")
    rows: picker.rows
    onQueryEdited: (text) => picker.query = text
    onRowChosen: (row) => root.picked(row.code)

    rowDelegate: RegionPickerRow {
        id: row
        required property var modelData
        required property int index
        objectName: "currencyPickerRow"
        title: row.modelData.code
        titleWeight: Font.ExtraBold
        subtitle: row.modelData.name
        current: row.modelData.current
        onChosen: root.choose(row.modelData)
        leading: Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: Theme.radiusM
            color: Theme.alpha(Theme.accent, 0.12)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                width: parent.width - 4
                text: row.modelData.symbol
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
