import QtQuick
import Korvanta.Settings

// Tile 9's sheet: the feedback form, scrolled by the sheet.
FeedbackRequestsPanel {
    objectName: "feedbackSection"
    embeddedInShell: false
}
