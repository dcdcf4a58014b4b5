pragma Singleton
import QtQuick
import Korvanta.AppUi

// The colours of the tones the details state gives its badges, rows and figures; one map for
// the page and its parts.
QtObject {
    function color(tone) {
        switch (tone) {
        case "success": return Theme.success;
        case "danger": return Theme.danger;
        case "info": return Theme.sky;
        case "muted": return Theme.muted;
        case "neutral": return Theme.textSecondary;
        default: return Theme.text;
        }
    }
}
