pragma ComponentBehavior: Bound
import QtQuick
import Korvanta.Core
import Korvanta.AppUi

// The top of the sidebar: the logo in its ring, the workshop's name with its status line,
// and the collapse button; collapsed, the logo over the button.
Item {
    id: root
    property string name
    property bool collapsed: false
    // the sidebar's brand sizes
    property var sizes
    signal toggleRequested()

    implicitHeight: collapsed ? stacked.implicitHeight : row.implicitHeight

    component LogoRing: Item {
        readonly property real ring: root.sizes.ringStroke
        readonly property real inset: root.sizes.ringInset
        implicitWidth: root.sizes.logo + 2 * (ring + inset)
        implicitHeight: implicitWidth
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.transparent
            border.width: parent.ring
            border.color: Theme.alpha(Theme.accent, 0.55)
        }
        KorvantaLogoMark {
            anchors.centerIn: parent
            size: root.sizes.logo
            framed: true
        }
    }

    Row {
        id: row
        objectName: "sidebarBrandExpanded"
        visible: !root.collapsed
        width: root.width
        spacing: 0

        LogoRing { id: logo; anchors.verticalCenter: parent.verticalCenter }
        Item { width: root.sizes.logoGap; height: 1 }
        Column {
            id: identity
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - logo.width - root.sizes.logoGap - root.sizes.buttonGap - button.width)
            spacing: root.sizes.nameGap
            Text {
                textFormat: Text.PlainText
                objectName: "sidebarWorkshopName"
                width: parent.width
                text: root.name
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                lineHeight: 1.08
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.nameFont)
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            Row {
                spacing: root.sizes.statusDotGap
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.sizes.statusDot
                    height: width
                    radius: width / 2
                    color: Theme.accent
                }
                Text {
                    objectName: "sidebarStatus"
                    text: Tr.t("نشط", "Active")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.sizes.statusFont)
                    font.weight: Font.Bold
                    color: Theme.accent
                }
            }
        }
        Item { width: root.sizes.buttonGap; height: 1 }
        DesktopSidebarCollapseButton {
            id: button
            objectName: "sidebarCollapseButton"
            anchors.verticalCenter: parent.verticalCenter
            collapsed: false
            sizes: root.sizes
            onClicked: root.toggleRequested()
        }
    }

    Column {
        id: stacked
        objectName: "sidebarBrandCollapsed"
        visible: root.collapsed
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.sizes.collapsedGap
        LogoRing { anchors.horizontalCenter: parent.horizontalCenter }
        DesktopSidebarCollapseButton {
            objectName: "sidebarExpandButton"
            anchors.horizontalCenter: parent.horizontalCenter
            collapsed: true
            sizes: root.sizes
            onClicked: root.toggleRequested()
        }
    }
}
