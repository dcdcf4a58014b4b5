import QtQuick
import Korvanta.Shell
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi

// The root view: title, locale, direction, theme and text scale of the whole application,
// with the splash gate at the bottom of the page stack.
ApplicationWindow {
    id: root
    width: 1366
    height: 820
    minimumWidth: 800
    minimumHeight: 560
    visible: true
    title: Tr.t("كورفانتا", "Korvanta")
    color: Theme.background
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium

    palette.window: Theme.background
    palette.windowText: Theme.text
    palette.base: Theme.fieldFill
    palette.alternateBase: Theme.raised
    palette.text: Theme.text
    palette.button: Theme.raised
    palette.buttonText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.textOnAccent
    palette.placeholderText: Theme.muted
    palette.toolTipBase: Theme.toolTipFill
    palette.toolTipText: Theme.onColour
    palette.mid: Theme.surfaceBorder
    palette.dark: Theme.divider
    palette.light: Theme.card

    Binding { target: Theme; property: "viewportWidth"; value: root.width }
    Binding { target: Theme; property: "viewportHeight"; value: root.height }
    // The window's locale (QLocale is not a type the QML tools know, so not a plain binding).
    Binding { target: root; property: "locale"; value: Qt.locale(Tr.isRightToLeft ? "ar" : "en") }

    Item {
        id: frame
        objectName: "rootFrame"
        readonly property bool isMirrored: LayoutMirroring.enabled
        anchors.fill: parent
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        // Every tool tip of the window is one shared item, whose text Qt reads as markup when
        // it looks like markup; a tip may name a stored or received thing, so it reads plain.
        Component.onCompleted: {
            const tip = frame.ToolTip.toolTip;
            if (tip && tip.contentItem)
                tip.contentItem["textFormat"] = Text.PlainText;
        }

        AppStackView {
            id: stack
            objectName: "pageStack"
            anchors.fill: parent
            initialItem: SplashGatePage {}
            Component.onCompleted: Navigator.stack = stack
        }

        // A popup of its own above every sheet and dialog, never modal and never taking the
        // keyboard: a message said while one is open is read there, and its action pressed.
        Popup {
            id: snackHost
            objectName: "snackHost"
            z: 10000
            modal: false
            dim: false
            focus: false
            closePolicy: Popup.NoAutoClose
            padding: 0
            background: null
            x: Math.round((frame.width - snack.width) / 2)
            y: 18
            contentItem: Item {
                implicitWidth: snack.width
                implicitHeight: snack.height
                SnackBar {
                    id: snack
                    objectName: "snackBar"
                    hostWidth: frame.width
                    LayoutMirroring.enabled: Tr.isRightToLeft
                    LayoutMirroring.childrenInherit: true
                    duration: Workshop.feedback.snackDurationMs
                    confirmationDuration: Workshop.feedback.confirmationDurationMs
                    onActionTriggered: Workshop.feedback.triggerSnackAction()
                    onShownChanged: shown ? snackHost.open() : snackHost.close()
                }
            }
        }

        StoreDamageBanner {
            objectName: "storeDamageBanner"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    Connections {
        target: Workshop.feedback
        function onSnackRequested(title, message, isError, actionLabel, confirmation) {
            snack.show(title, message, isError, confirmation, actionLabel);
        }
    }
}
