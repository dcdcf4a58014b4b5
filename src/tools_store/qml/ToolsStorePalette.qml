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
    readonly property var accents: ["#2563EB", "#0F766E", "#EA580C", "#7C3AED", "#DB2777", "#0891B2"]

    function accent(index) {
        return accents[((index % 6) + 6) % 6];
    }
}
