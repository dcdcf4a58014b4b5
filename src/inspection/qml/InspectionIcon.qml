import QtQuick
import Korvanta.AppUi

// An icon by name: the inspection's own symbols, else the app's set.
AppIcon {
    readonly property var ownNames: ["building", "hash", "info", "code", "move", "rotate", "compass", "grid-dots",
        "sun", "hand", "monitor", "pointer", "speaker", "mic", "waveform", "camera", "zap", "radio", "play",
        "octagon-alert", "file-search", "check-circle", "desktop",
        "circle-number", "shield-x", "shield-alert", "shield-lock", "shield-half", "battery-full", "battery-medium",
        "battery-charging", "heart", "thermometer", "thermometer-sun", "gauge", "archive", "inbox-full", "pie-chart",
        "wifi", "nfc", "sim-card", "antenna", "hammer", "navigation", "app-badge", "user-check", "lock-rotate"]
    source: name.length === 0 ? "" : ownNames.indexOf(name) >= 0 ? "qrc:/Korvanta/Inspection/icons/" + name + ".svg"
                                                                 : "qrc:/Korvanta/AppUi/icons/" + name + ".svg"
}
