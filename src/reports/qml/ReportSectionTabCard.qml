import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.AppUi.Items

// A report tab's card: filled green with the welcome pattern when selected, white with a pale
// green border otherwise. It takes the focus with Tab and selects with a click, Enter or Space.
Rectangle {
    id: root
    property string label
    property string subtitle
    property string icon
    property string badge
    property bool selected: false
    signal activated()

    implicitHeight: Math.max(96, content.implicitHeight + 28)
    radius: 20
    color: selected ? Theme.accent : Theme.card
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? (selected ? Theme.textOnAccent : Theme.accent)
                              : selected ? Theme.alpha(Theme.textOnAccent, 0.2) : Theme.alpha(Theme.accent, 0.22)
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }

    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()
    Keys.onSpacePressed: root.activated()

    WelcomeCardPattern {
        anchors.fill: parent
        radius: root.radius
        visible: root.selected
    }

    RowLayout {
        id: content
        x: 14
        y: 14
        width: root.width - 28
        spacing: Theme.spacingXl

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 42
            implicitHeight: 42
            radius: Theme.radiusXl
            color: root.selected ? Theme.alpha(Theme.textOnAccent, 0.18) : Theme.alpha(Theme.accent, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 22
                color: root.selected ? Theme.textOnAccent : Theme.accentDeep
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                Label {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    objectName: "tabLabel"
                    Layout.fillWidth: true
                    text: root.label
                    color: root.selected ? Theme.textOnAccent : (Theme.isDark ? Theme.titleText : Theme.accentDeep)
                    font.pixelSize: Theme.textTitle
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "tabBadge"
                    visible: root.badge.length > 0
                    implicitWidth: Math.max(22, badgeLabel.implicitWidth + 12)
                    implicitHeight: badgeLabel.implicitHeight + 4
                    radius: height / 2
                    color: root.selected ? Theme.textOnAccent : Theme.alert
                    Label {
                        id: badgeLabel
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.badge
                        color: root.selected ? Theme.accentDeep : Theme.onColour
                        font.pixelSize: Theme.textCaption
                        font.weight: Font.Bold
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.subtitle
                color: root.selected ? Theme.alpha(Theme.textOnAccent, 0.85) : Theme.muted
                font.pixelSize: Theme.textSmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.forceActiveFocus();
            root.activated();
        }
    }
}
