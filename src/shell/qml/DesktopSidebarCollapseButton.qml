import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi

// The square that folds the sidebar to its icons and opens it again.
AbstractButton {
    id: root
    property bool collapsed: false
    // the sidebar's brand sizes: {button, buttonRadius, buttonIcon}
    property var sizes

    readonly property string label: root.collapsed ? Tr.t("تكبير القائمة", "Expand sidebar")
                                                   : Tr.t("تصغير القائمة", "Collapse sidebar")

    implicitWidth: sizes.button
    implicitHeight: sizes.button
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    ToolTip.visible: hovered
    ToolTip.delay: 350
    ToolTip.text: label

    Behavior on implicitWidth { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Behavior on implicitHeight { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    background: Rectangle {
        radius: root.sizes.buttonRadius
        color: Theme.alpha(Theme.accent, root.pressed ? 0.22 : root.hovered ? 0.16 : 0.10)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.22)
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: root.collapsed ? "panel-expand" : "panel-collapse"
            size: root.sizes.buttonIcon
            color: Theme.accent
            mirror: root.LayoutMirroring.enabled
        }
    }
}
