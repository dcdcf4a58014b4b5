import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// Parts compatibility: the category browser, the subcategory browser of a divided category and
// the search stage of a leaf, or the Google sign-in gate while the workshop is signed out. In
// the shell's pane it stands alone; pushed on its own it has a title bar.
AppPage {
    id: root
    objectName: "compatibilityPage"

    CompatibilityPageState {
        id: pageState
        objectName: "pageState"
        operations: CompatibilityOps
        embedded: root.embedded
        onFocusSearchRequested: focusTimer.restart()
    }

    // After the stage has been built.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: {
            const stage = stageLoader.item;
            if (pageState.browse.hasLeafSelection && stage && typeof stage["focusSearch"] === "function")
                stage["focusSearch"]();
        }
    }
    // Every opening fetches the overview afresh, once the page is on screen.
    Timer {
        interval: 0
        running: true
        onTriggered: pageState.open()
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    Rectangle {
        id: titleBar
        objectName: "titleBar"
        visible: !root.embedded
        width: parent.width
        height: visible ? 60 : 0
        color: Theme.background
        PillIconButton {
            id: closeButton
            objectName: "closeButton"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            tint: Theme.textSecondary
            tooltip: Tr.t("رجوع", "Back")
            Accessible.name: tooltip
            onClicked: root.close()
            Keys.onReturnPressed: closeButton.clicked()
            Keys.onEnterPressed: closeButton.clicked()
            contentItem: Item {
                AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingM
            KorvantaLogoMark { size: 28; anchors.verticalCenter: parent.verticalCenter }
            Label {
                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("التوافقات", "Compatibility")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
            }
        }
    }

    Item {
        id: body
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        CompatibilityGoogleGate {
            objectName: "googleGate"
            anchors.fill: parent
            visible: !pageState.signedIn
            wide: root.embedded && body.width >= 820
        }

        Item {
            id: content
            anchors.fill: parent
            visible: pageState.signedIn
            readonly property bool wide: pageState.measures.isWide(width)
            readonly property real margin: pageState.measures.sideMargin(width, root.windowWidth)

            Item {
                id: stageBox
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, content.wide ? 1280 : 1120)
                height: parent.height

                Loader {
                    id: stageLoader
                    objectName: "stageLoader"
                    width: parent.width
                    height: parent.height
                    sourceComponent: pageState.browse.stage === "categories" ? categoriesStage
                                   : pageState.browse.stage === "sub" ? subStage : searchStage
                    property string shownKey: pageState.browse.stageKey
                    // A new stage fades in while it slides into place from 2.5 % of its width.
                    onShownKeyChanged: enter.restart()
                    ParallelAnimation {
                        id: enter
                        NumberAnimation { target: stageLoader; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
                        NumberAnimation { target: stageLoader; property: "x"; from: stageLoader.width * 0.025; to: 0; duration: 260; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    }

    // The stages are unbound components (Qt 6.4 cannot bind them), so the linter cannot see the
    // page's ids they read.
    // qmllint disable unqualified
    Component {
        id: categoriesStage
        CompatibilityBrowser {
            form: pageState
            wide: content.wide
            margin: content.margin
            embedded: root.embedded
            divided: false
        }
    }
    Component {
        id: subStage
        CompatibilityBrowser {
            form: pageState
            wide: content.wide
            margin: content.margin
            embedded: root.embedded
            divided: true
        }
    }
    Component {
        id: searchStage
        CompatibilitySearchStage {
            form: pageState
            wide: content.wide
            margin: content.margin
        }
    }
}
