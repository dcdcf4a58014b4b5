import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The country sheet: a search over names, codes, dial codes and currencies, every row of the
// current country marked. `picked` carries the chosen row (code, dial code, currency code);
// dismissing the sheet gives nothing. Each opener decides what a pick does.
// The row is built by the sheet's list and reaches this sheet by id.
// qmllint disable unqualified
PickerSheet {
    id: root
    objectName: "countryPickerSheet"
    signal picked(string code, string dialCode, string currencyCode)

    // Opens with an empty search and the rows of `selectedCode` marked ("" marks none).
    function openFor(selectedCode) {
        picker.selectedCode = selectedCode;
        picker.reset();
        root.query = "";
        root.open();
    }

    CountryPickerState { id: picker }

    searchHint: Tr.t("ابحث باسم الدولة أو العملة", "Search country or currency")
    rows: picker.rows
    onQueryEdited: (text) => picker.query = text
    onRowChosen: (row) => root.picked(row.code, row.dialCode, row.currencyCode)

    rowDelegate: RegionPickerRow {
        id: row
        required property var modelData
        required property int index
        objectName: "countryPickerRow"
        title: row.modelData.name
        subtitle: row.modelData.subtitle
        current: row.modelData.current
        onChosen: root.choose(row.modelData)
        leading: Text {
            textFormat: Text.PlainText
            text: row.modelData.flag
            font.pixelSize: 28
        }
    }
}
