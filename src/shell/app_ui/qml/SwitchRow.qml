import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A switch row of a form or a settings section: an optional icon, the title, a hint below
// it and the switch at the end. `checked` is the stored value; a toggle asks for the change
// and the switch then follows `checked` again, so a refused change springs back.
Rectangle {
    id: root
    property string iconName
    property string title
    property string hint
    property bool checked: false
    property alias control: toggle
    signal toggled(bool on)

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: Theme.fieldRadius + 4
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder

    function flip() {
        root.toggled(!toggle.checked)
        toggle.checked = Qt.binding(() => root.checked)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: root.iconName.length > 0 ? 12 : 16
        spacing: Theme.spacingXl
        Rectangle {
            visible: root.iconName.length > 0
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, root.checked ? 0.16 : 0.08)
            AppIcon {
                anchors.centerIn: parent
                name: root.iconName
                size: 20
                color: root.checked ? Theme.accent : Theme.muted
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Label {
                textFormat: Text.PlainText
                objectName: root.objectName.length > 0 ? root.objectName + "Subtitle" : ""
                Layout.fillWidth: true
                visible: root.hint.length > 0
                text: root.hint
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: toggle
            objectName: root.objectName.length > 0 ? root.objectName + "Switch" : ""
            checked: root.checked
            focusPolicy: Qt.StrongFocus
            Accessible.name: root.title
            onToggled: {
                root.toggled(checked)
                checked = Qt.binding(() => root.checked)
            }
            Keys.onReturnPressed: root.flip()
            Keys.onEnterPressed: root.flip()
            indicator: Rectangle {
                implicitWidth: 46
                implicitHeight: 26
                x: toggle.mirrored ? toggle.width - width - toggle.rightPadding : toggle.leftPadding
                y: toggle.height / 2 - height / 2
                radius: 13
                color: toggle.checked ? Theme.accent : Theme.surfaceBorder
                border.width: toggle.visualFocus ? 2 : 0
                border.color: Theme.titleText
                Rectangle {
                    // The knob sits at the "on" end: the right in English, the left when
                    // the row is mirrored for right-to-left languages.
                    readonly property bool atEnd: toggle.checked !== toggle.mirrored
                    x: atEnd ? parent.width - width - 3 : 3
                    y: 3
                    width: 20
                    height: 20
                    radius: Theme.radiusM
                    color: Theme.onColour
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
        }
    }
}
