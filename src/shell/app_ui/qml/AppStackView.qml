import QtQuick
import QtQuick.Controls

// The page stack of the root view, with the side slide and the bottom-to-top slide.
StackView {
    id: root
    property bool enterFromBottom: false
    property int enterDuration: 300

    pushEnter: Transition {
        NumberAnimation {
            property: root.enterFromBottom ? "y" : "x"
            from: root.enterFromBottom ? root.height : (root.LayoutMirroring.enabled ? -root.width : root.width)
            to: 0
            duration: root.enterDuration
            easing.type: Easing.OutCubic
        }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: root.enterDuration }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 220 }
    }
    popExit: Transition {
        NumberAnimation {
            property: root.enterFromBottom ? "y" : "x"
            from: 0
            to: root.enterFromBottom ? root.height : (root.LayoutMirroring.enabled ? -root.width : root.width)
            duration: 220
            easing.type: Easing.InCubic
        }
    }
}
