import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Promotions

// The winners' repeater builds its rows in a context of its own and reaches the page by id.
// qmllint disable unqualified

// One prize draw on its wheel: the participants as segments, the prize, the winners once
// drawn, and "Pick winner". The wheel turns seven and a half times in 4.2 s, slowing down;
// the draw itself runs in the operations when the spin ends, even if this page was left.
AppPage {
    id: root
    objectName: "raffleWheelPage"
    property double campaignId: 0
    // How far the current spin has come, 0 to 1 (eased); the wheel rests where it ended.
    property real spinProgress: 0
    // The rest shown: the state's, reached by a short forward glide when it moves (the draw
    // that ends a spin brings its winner under the pointer), never by a jump.
    property real shownRest: wheelState.restTurns
    property real restTarget: wheelState.restTurns
    Connections {
        target: wheelState
        function onChanged() {
            const target = wheelState.restTurns;
            if (target === root.restTarget)
                return;
            root.restTarget = target;
            let forward = target - root.shownRest;
            forward -= Math.floor(forward);
            glide.from = root.shownRest;
            glide.to = root.shownRest + forward;
            glide.restart();
        }
    }
    NumberAnimation {
        id: glide
        target: root
        property: "shownRest"
        duration: 900
        easing.type: Easing.OutCubic
    }

    RaffleWheelState {
        id: wheelState
        objectName: "wheelState"
        operations: PromotionOps
        campaignId: root.campaignId
        onSpinStarted: (durationMs) => {
            spin.duration = durationMs;
            spin.restart();
        }
    }
    Component.onCompleted: if (wheelState.found) pickButton.forceActiveFocus()
    Keys.onEscapePressed: (event) => { event.accepted = true; root.close(); }

    NumberAnimation {
        id: spin
        target: root
        property: "spinProgress"
        from: 0
        to: 1
        easing.type: Easing.OutCubic
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: Theme.spacingL
            PillIconButton {
                objectName: "backButton"
                iconName: "chevron-left"
                tint: Theme.textSecondary
                tooltip: Tr.t("رجوع", "Back")
                focusPolicy: Qt.StrongFocus
                onClicked: root.close()
            }
            Label {
                textFormat: Text.PlainText
                objectName: "wheelTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: wheelState.title
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                elide: Text.ElideRight
            }
        }

        EmptyState {
            objectName: "notFoundState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !wheelState.found
            icon: "gift"
            message: wheelState.emptyText
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: wheelState.found
            contentHeight: body.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: (scroller.width - width) / 2
                width: Math.min(scroller.width - 40, 640)
                spacing: Theme.spacingXl

                Item {
                    id: wheelBlock
                    objectName: "wheelBlock"
                    readonly property real side: root.windowWidth >= 480 ? Math.min(body.width, 360) : 320
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: side
                    Layout.preferredHeight: side
                    // The disc turns under its pointer and its hub.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true

                    RaffleWheelItem {
                        id: wheel
                        objectName: "wheel"
                        anchors.centerIn: parent
                        width: wheelBlock.side - 18
                        height: width
                        labels: wheelState.labels
                        dark: Theme.isDark
                        fontFamily: Theme.fontFamily
                        angle: (root.spinProgress * 7.5 + root.shownRest) * 360
                        spinning: spin.running
                        logoSource: wheelState.logoSource
                        logoInitial: wheelState.logoInitial
                        showLogo: !wheelState.isDrawing
                        hubColor: Theme.card
                    }
                    // The pointer: a downward triangle at the top centre.
                    Canvas {
                        id: pointer
                        width: 36
                        height: 36
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 2
                        readonly property color fill: Theme.accent
                        onFillChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d");
                            ctx.reset();
                            ctx.fillStyle = pointer.fill;
                            ctx.beginPath();
                            ctx.moveTo(4, 4);
                            ctx.lineTo(width - 4, 4);
                            ctx.lineTo(width / 2, height - 4);
                            ctx.closePath();
                            ctx.fill();
                        }
                    }
                    // While the draw runs the hub shows the gift instead of the logo.
                    AppIcon {
                        objectName: "wheelHubGift"
                        anchors.centerIn: parent
                        visible: wheelState.isDrawing
                        name: "gift"
                        size: 34
                        color: Theme.raffleRose
                    }
                }

                Label {
                    textFormat: Text.PlainText
                    objectName: "prizeLabel"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: wheelState.prize
                    wrapMode: Text.Wrap
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.headlineSmall
                    font.weight: Font.Black
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "countLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: wheelState.countLine
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                }

                SectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: wheelState.winners.length > 0
                    title: Tr.t("الفائزون", "Winners")
                    color: Theme.success
                }
                Repeater {
                    objectName: "winnerRows"
                    model: wheelState.winners
                    delegate: SoftCard {
                        id: row
                        required property var modelData
                        Layout.fillWidth: true
                        padding: 12
                        contentItem: RowLayout {
                            spacing: Theme.spacingXl
                            Rectangle {
                                Layout.preferredWidth: 34
                                Layout.preferredHeight: 34
                                radius: 17
                                color: Theme.alpha(Theme.success, Theme.isDark ? 0.26 : 0.14)
                                Label {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: row.modelData.position
                                    color: Theme.success
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.Black
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "winnerName"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: row.modelData.name
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    color: Theme.titleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyLarge
                                    font.weight: Font.Bold
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: row.modelData.detail
                                    elide: Text.ElideRight
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                }
                            }
                        }
                    }
                }
                EmptyState {
                    objectName: "wheelEmptyState"
                    Layout.fillWidth: true
                    visible: wheelState.winners.length === 0
                    icon: "gift"
                    message: wheelState.emptyText
                }
            }
        }

        AppButton {
            id: pickButton
            objectName: "pickButton"
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 20
            visible: wheelState.found
            tint: Theme.raffleRose
            iconName: wheelState.isDrawing ? "" : "gift"
            text: wheelState.buttonText
            enabled: wheelState.canDraw
            focusPolicy: Qt.StrongFocus
            onClicked: wheelState.pickWinners()
            Keys.onReturnPressed: wheelState.pickWinners()
            Keys.onEnterPressed: wheelState.pickWinners()
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 18
                visible: wheelState.isDrawing
                size: 18
                color: Theme.onColour
            }
        }
    }
}
