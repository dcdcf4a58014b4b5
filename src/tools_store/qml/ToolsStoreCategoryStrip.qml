pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.ToolsStore

// "All" and the root categories as round tiles in one sideways row, with its own scroll bar
// while it does not fit.
Item {
    id: root
    required property ToolsStorePageState store
    property bool desktop: false

    readonly property var tiles: root.store.categories.categoryTiles
    readonly property real circle: root.desktop ? 84 : 66
    readonly property real tileWidth: root.desktop ? 106 : 78
    readonly property real gap: root.desktop ? 12 : 10
    readonly property bool overflows: root.store.layout.stripOverflows(root.tiles.length, root.width, root.desktop)

    implicitHeight: root.overflows ? (root.desktop ? 140 : 116) : (root.desktop ? 126 : 104)

    ListView {
        id: strip
        objectName: "categoryStrip"
        anchors.fill: parent
        anchors.bottomMargin: root.overflows ? 12 : 0
        orientation: ListView.Horizontal
        spacing: root.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.tiles
        ScrollBar.horizontal: ScrollBar {
            parent: root
            x: 0
            y: root.height - height
            width: root.width
            height: root.desktop ? 7 : 4
            policy: root.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        delegate: AbstractButton {
            id: tile
            required property var modelData
            required property int index
            objectName: "categoryTile"
            width: root.tileWidth
            height: strip.height
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: tile.modelData.name
            Accessible.selected: tile.modelData.selected
            onClicked: root.store.selectCategory(tile.modelData.id)
            background: null
            contentItem: Column {
                spacing: Theme.spacingS
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.circle
                    height: root.circle
                    radius: width / 2
                    color: tile.modelData.selected ? ToolsStorePalette.selection
                                                   : (Theme.isDark ? Theme.alpha(Theme.onColour, 0.12) : ToolsStorePalette.ringLight)
                    Behavior on color { ColorAnimation { duration: 180 } }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2.5
                        radius: width / 2
                        color: Theme.background
                        Rectangle {
                            id: disc
                            anchors.fill: parent
                            anchors.margins: 3
                            radius: width / 2
                            clip: true
                            color: Theme.alpha(tile.modelData.accent, Theme.isDark ? 0.2 : 0.12)
                            // The picture as the square that fits inside the disc.
                            ToolsStoreNetworkImage {
                                anchors.fill: parent
                                anchors.margins: disc.width * 0.15
                                source: tile.modelData.imageUrl
                                fillMode: Image.PreserveAspectCrop
                                smooth: false
                                fallbackIcon: tile.modelData.icon === "all" ? "layers" : tile.modelData.icon === "root" ? "package" : "tag"
                                iconColor: tile.modelData.accent
                                iconSize: root.desktop ? 31 : 25
                            }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: tile.modelData.name
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: root.desktop ? 4 : 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.desktop ? 12 : 11)
                    font.weight: tile.modelData.selected ? Font.Bold : Font.Medium
                    color: Theme.text
                }
            }
        }
    }
}
