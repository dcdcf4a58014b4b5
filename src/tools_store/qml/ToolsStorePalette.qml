pragma Singleton
import QtQuick

// The tools store's own colours: the selection blue that marks what is chosen, the six accents
// of tiles, chips and cards, and the few fixed tones of the service card.
QtObject {
    readonly property color selection: "#2563EB"
    readonly property color price: "#047857"
    readonly property color time: "#B45309"
    readonly property color error: "#DC2626"
    readonly property color pictureLight: "#F6F8FB"
    readonly property color cardLineLight: "#DCE4ED"
    readonly property color ringLight: "#E2E8F0"
    readonly property color estimate: "#EA580C"
    readonly property color warning: "#F59E0B"
    readonly property color warningText: "#B45309"
    readonly property color feeCharged: "#FBBF24"
    readonly property color feeFree: "#6EE7B7"
    readonly property color summaryFill: "#0F172A"
    readonly property color summaryText: "#FFFFFF"
    readonly property color brandYellow: "#F0B90B"
    readonly property color brandTile: "#FFFFFF"
    readonly property color brandFrame: "#D7DCE3"
    readonly property color resumeFill: "#111827"
    readonly property color sheetDark: "#161B22"
    readonly property color sheetLight: "#FFFFFF"
    readonly property color dialogLight: "#F8FAFC"
    readonly property var accents: ["#2563EB", "#0F766E", "#EA580C", "#7C3AED", "#DB2777", "#0891B2"]

    function accent(index) {
        return accents[((index % 6) + 6) % 6];
    }
}
