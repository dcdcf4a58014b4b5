import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// One service of the catalog: picture on top (grid) or at the side (compact), the category,
// the name, the delivery time and whether an order asks for details, and the price. The whole
// card is one button; it lights up under the pointer.
AbstractButton {
    id: root
    required property string name
    required property string groupName
    required property string priceText
    required property string imageUrl
    required property string estimatedTime
    required property int fieldCount
    required property color accent
    required property string accessibleLabel
    property bool compact: false

    readonly property bool hasDetails: root.estimatedTime.length > 0 || root.fieldCount > 0
    readonly property bool hasPicture: root.imageUrl.length > 0

    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleLabel

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        id: box
        BoxShadow {
            box: box
            radius: Theme.radiusS
            blur: 18
            offsetY: 6
            visible: root.hovered
            color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.20 : 0.08)
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusS
            color: Theme.isDark ? Theme.alpha(Theme.onColour, root.hovered ? 0.075 : 0.05) : Theme.paper
            border.width: 1
            border.color: root.hovered ? Theme.alpha(ToolsStorePalette.selection, 0.52)
                                       : (Theme.isDark ? Theme.alpha(Theme.onColour, 0.08) : ToolsStorePalette.cardLineLight)
            Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
            Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
        }
    }

    component Picture: Rectangle {
        id: picture
        property real inner: 12
        property color tone
        property string source
        color: Theme.isDark ? Theme.alpha(picture.tone, 0.09) : ToolsStorePalette.pictureLight
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        ToolsStoreNetworkImage {
            id: image
            anchors.fill: parent
            anchors.margins: picture.inner
            source: picture.source
            visible: !image.failed
        }
        AppIcon {
            anchors.centerIn: parent
            visible: image.failed
            name: "wrench"
            size: Math.min(picture.height, picture.width) * 0.34
            color: picture.tone
        }
    }

    component CategoryLine: RowLayout {
        id: category
        property color tone
        property string label
        spacing: Theme.spacingXs
        AppIcon { name: "grid-pattern"; size: 12; color: category.tone }
        Label {
            Layout.fillWidth: true
            text: category.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.sp(10.5)
            font.weight: Font.Bold
            color: category.tone
        }
    }

    component DetailLine: RowLayout {
        id: details
        property string time
        property int fields
        property string detailsText
        spacing: Theme.spacingM
        visible: details.time.length > 0 || details.fields > 0
        RowLayout {
            Layout.fillWidth: true
            visible: details.time.length > 0
            spacing: 3
            AppIcon { name: "clock"; size: 13; color: ToolsStorePalette.time }
            Label {
                Layout.fillWidth: true
                text: details.time
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(10)
                color: Theme.muted
            }
        }
        RowLayout {
            visible: details.fields > 0
            spacing: 3
            AppIcon { name: "file-text"; size: 13; color: ToolsStorePalette.selection }
            Label {
                textFormat: Text.PlainText
                text: details.detailsText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(10)
                color: Theme.muted
            }
        }
        Item { Layout.fillWidth: details.time.length === 0 }
    }

    component OpenIcon: Rectangle {
        id: open
        property real side: 32
        property bool hot: false
        implicitWidth: open.side
        implicitHeight: open.side
        radius: 7
        color: Theme.alpha(ToolsStorePalette.selection, open.hot ? 0.16 : 0.09)
        Behavior on color { ColorAnimation { duration: 160 } }
        ToolTip.visible: openHover.hovered
        ToolTip.text: Tr.t("عرض المنتج", "View product")
        ToolTip.delay: 400
        HoverHandler { id: openHover }
        AppIcon { anchors.centerIn: parent; name: "chevron-right"; mirror: Tr.isRightToLeft; size: 14; color: ToolsStorePalette.selection }
    }

    component PriceText: Label {
        textFormat: Text.PlainText
        property bool small: false
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.sp(small ? 14 : 15)
        font.weight: Font.Black
        color: Theme.ink(ToolsStorePalette.price)
    }

    contentItem: Item {
        clip: true
        // The grid card.
        ColumnLayout {
            anchors.fill: parent
            visible: !root.compact
            spacing: 0
            Picture {
                Layout.fillWidth: true
                Layout.preferredHeight: 112
                inner: root.hasPicture ? 12 : 30
                tone: root.accent
                source: root.imageUrl
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 12
                spacing: Theme.spacingS
                CategoryLine { Layout.fillWidth: true; tone: root.accent; label: root.groupName }
                Label {
                    objectName: "serviceName"
                    Layout.fillWidth: true
                    text: root.name
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    lineHeight: 1.32
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(13.5)
                    font.weight: Font.Black
                    color: Theme.text
                }
                Item { Layout.fillHeight: true }
                DetailLine { Layout.fillWidth: true; time: root.estimatedTime; fields: root.fieldCount; detailsText: Tr.t("بيانات مطلوبة", "Details") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    PriceText { Layout.fillWidth: true; text: root.priceText }
                    OpenIcon { side: 32; hot: root.hovered }
                }
            }
        }
        // The compact card.
        RowLayout {
            anchors.fill: parent
            anchors.margins: 10
            visible: root.compact
            spacing: Theme.spacingXl
            Picture {
                Layout.preferredWidth: 104
                Layout.preferredHeight: 104
                Layout.alignment: Qt.AlignVCenter
                radius: 7
                clip: true
                inner: root.hasPicture ? 9 : 20
                tone: root.accent
                source: root.imageUrl
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Theme.spacingXs
                CategoryLine { Layout.fillWidth: true; tone: root.accent; label: root.groupName }
                Label {
                    Layout.fillWidth: true
                    text: root.name
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeight: 1.32
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(13.5)
                    font.weight: Font.Black
                    color: Theme.text
                }
                Item { Layout.fillHeight: true }
                DetailLine { Layout.fillWidth: true; time: root.estimatedTime; fields: root.fieldCount; detailsText: Tr.t("بيانات", "Details") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    PriceText { Layout.fillWidth: true; small: true; text: root.priceText }
                    OpenIcon { side: 28; hot: root.hovered }
                }
            }
        }
    }
}
