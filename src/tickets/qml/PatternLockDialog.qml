pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// Records a device's unlock pattern by dragging across three by three points. `saved` gives
// the pattern text ("1-5-9-6"); Cancel, Esc or a press outside give nothing.
AppDialog {
    id: root
    objectName: "patternLockDialog"
    signal saved(string pattern)

    function openWith(initialPattern) {
        pattern.start(initialPattern);
        open();
    }

    PatternLockModel { id: pattern; objectName: "patternModel" }

    // Wide enough for the board and for the three actions side by side in every language.
    width: Math.max(380, actions.implicitWidth + leftPadding + rightPadding)
    padding: 20
    onOpened: clearButton.forceActiveFocus()

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: Theme.radiusM
                color: Theme.alpha(Theme.accent, 0.14)
                AppIcon { anchors.centerIn: parent; name: "grid-pattern"; size: 20; color: Theme.accent }
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("رسم النقش", "Draw pattern")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                color: Theme.titleText
                horizontalAlignment: Text.AlignLeft
            }
        }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 310
            implicitHeight: 310
            radius: Theme.radiusTile
            color: Theme.raised
            border.width: 1
            border.color: Theme.surfaceBorder

            Item {
                id: board
                objectName: "patternBoard"
                anchors.fill: parent
                // Node 1 is top left on the device itself, whatever the reading direction.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                PatternBoardItem {
                    anchors.fill: parent
                    model: pattern
                    dark: Theme.isDark
                    lineColor: Theme.accent
                }
                Repeater {
                    model: 9
                    delegate: Rectangle {
                        id: ring
                        required property int index
                        readonly property int node: index + 1
                        // Read through the text so that the ring follows every change of the pattern.
                        readonly property bool chosen: pattern.patternText.length > 0 && pattern.isSelected(node)
                        readonly property real cell: board.width / 3
                        objectName: "patternNode" + node
                        width: 2 * board.width / 11
                        height: width
                        radius: width / 2
                        x: ((node - 1) % 3 + 0.5) * cell - width / 2
                        y: (Math.floor((node - 1) / 3) + 0.5) * cell - height / 2
                        color: chosen ? Theme.alpha(Theme.accent, 0.20) : Theme.transparent
                        border.width: chosen ? 2.2 : 1.4
                        border.color: chosen ? Theme.accent
                                             : Theme.isDark ? Theme.alpha(Theme.onColour, 0.54) : Theme.alpha(Theme.patternRing, 0.8)
                        Behavior on color { ColorAnimation { duration: 120 } }
                        Behavior on border.color { ColorAnimation { duration: 120 } }
                        Behavior on border.width { NumberAnimation { duration: 120 } }
                        Label {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: ring.node
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            color: ring.chosen ? Theme.accent : Theme.muted
                            Behavior on color { ColorAnimation { duration: 120 } }
                        }
                    }
                }
                MouseArea {
                    objectName: "patternDragArea"
                    anchors.fill: parent
                    preventStealing: true
                    onPressed: (mouse) => pattern.dragTo(mouse.x, mouse.y, board.width)
                    onPositionChanged: (mouse) => pattern.dragTo(mouse.x, mouse.y, board.width)
                    onReleased: pattern.endDrag()
                    onCanceled: pattern.endDrag()
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "patternCaption"
            Layout.fillWidth: true
            Layout.maximumWidth: 310
            Layout.alignment: Qt.AlignHCenter
            text: pattern.selected.length > 0 ? Tr.t("النقش", "Pattern") + ": \u2066" + pattern.patternText + "\u2069"
                                              : Tr.t("ارسم النقش بالسحب بين النقاط (4 نقاط على الأقل)",
                                                     "Draw by dragging between points (min 4 points)")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
        }

        RowLayout {
            id: actions
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                id: clearButton
                objectName: "patternClearButton"
                outlined: true
                tint: Theme.muted
                text: Tr.t("مسح", "Clear")
                focusPolicy: Qt.StrongFocus
                onClicked: pattern.clear()
                Keys.onReturnPressed: pattern.clear()
                FocusRing { target: clearButton }
            }
            Item { Layout.fillWidth: true }
            AppButton {
                id: cancelButton
                objectName: "patternCancelButton"
                outlined: true
                text: Tr.t("إلغاء", "Cancel")
                focusPolicy: Qt.StrongFocus
                onClicked: root.reject()
                Keys.onReturnPressed: root.reject()
                FocusRing { target: cancelButton }
            }
            AppButton {
                id: saveButton
                objectName: "patternSaveButton"
                text: Tr.t("حفظ النقش", "Save pattern")
                iconName: "check"
                enabled: pattern.canSave
                focusPolicy: Qt.StrongFocus
                onClicked: root.save()
                Keys.onReturnPressed: root.save()
                FocusRing { target: saveButton }
            }
        }
    }

    function save() {
        if (!pattern.canSave)
            return;
        root.saved(pattern.patternText);
        root.accept();
    }
}
