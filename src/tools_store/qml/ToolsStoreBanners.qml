pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.ToolsStore

// The banner carousel: one page per banner, letterboxed on a neutral background, the height
// from the first banner's ratio; dots below it with two or more. The page state's index is
// followed (its timer advances it) and set back on every swipe or dot.
Column {
    id: root
    required property ToolsStorePageState store
    property bool desktop: false

    readonly property real carouselWidth: Math.min(root.desktop ? 1120 : 900, width)
    spacing: Theme.spacingL

    ListView {
        id: pages
        objectName: "bannerPages"
        width: root.carouselWidth
        height: Math.round(width / (root.desktop ? root.store.carousel.bannerDesktopRatio : root.store.carousel.bannerRatio))
        anchors.horizontalCenter: parent.horizontalCenter
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 520
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: root.store.carousel.banners
        currentIndex: root.store.carousel.bannerIndex
        onCurrentIndexChanged: root.store.carousel.bannerIndex = currentIndex
        delegate: Rectangle {
            id: page
            required property var modelData
            required property int index
            width: pages.width
            height: pages.height
            radius: Theme.radiusS
            color: Theme.isDark ? Theme.raised : Theme.fieldFill
            Accessible.role: Accessible.Graphic
            Accessible.name: Tr.t("صورة السلايدر ", "Slider image ") + (page.index + 1)
            ToolsStoreNetworkImage {
                anchors.fill: parent
                source: root.desktop ? page.modelData.desktopImage : page.modelData.image
            }
        }
    }

    Row {
        objectName: "bannerDots"
        visible: pages.count >= 2
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacingS
        Repeater {
            model: pages.count
            delegate: AbstractButton {
                id: dot
                required property int index
                readonly property bool current: dot.index === root.store.carousel.bannerIndex
                width: dot.current ? 22 : 7
                height: 6
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("عرض الشريحة ", "Show slide ") + (dot.index + 1)
                Accessible.selected: dot.current
                onClicked: {
                    pages.highlightMoveDuration = 360;
                    root.store.carousel.bannerIndex = dot.index;
                    pages.highlightMoveDuration = 520;
                }
                Behavior on width { NumberAnimation { duration: 220 } }
                background: Rectangle {
                    radius: 3
                    color: dot.current ? ToolsStorePalette.selection : Theme.alpha(Theme.standardGrey, 0.45)
                    Behavior on color { ColorAnimation { duration: 220 } }
                }
            }
        }
    }
}
