import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The scrolling page of a utility pane, the shell's or a feature's: a header card tinted with
// the pane's accent (icon, title, subtitle, actions), then the pane's body.
Flickable {
    id: root
    // The window's width, which the shell gives every pane's page; the frame's own sizes
    // follow it.
    property real windowWidth: width
    property string iconName
    property color accent: Theme.accent
    property string title
    property string subtitle
    property alias actions: actionFlow.data
    default property alias children_: body.data
    // Pull-to-refresh: emitted when the list is pulled down past the threshold.
    property bool refreshing: false
    signal refreshRequested()


    readonly property utilityFrameSizes sizes: UtilityFrameSizing.at(root.windowWidth)
    readonly property real sidePadding: sizes.sidePadding
    contentWidth: width
    contentHeight: column.implicitHeight + root.sizes.topInset + root.sizes.sidePadding
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    onDragEnded: if (contentY < -70 && !refreshing) refreshRequested()

    Spinner {
        objectName: "refreshIndicator"
        visible: root.refreshing
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        strokeWidth: 2.5
    }

    Column {
        id: column
        x: root.sidePadding
        y: root.sizes.topInset
        width: root.width - 2 * root.sidePadding
        spacing: root.sizes.sectionGap

        Rectangle {
            id: headerCard
            objectName: "paneHeaderCard"
            width: parent.width
            readonly property real inner: width - 2 * pad
            readonly property real pad: root.sizes.headerPad
            readonly property bool beside: UtilityFrameSizing.actionsBeside(inner)
            implicitHeight: headerLayout.implicitHeight + 2 * pad
            radius: root.sizes.headerRadius
            color: Theme.alpha(root.accent, Theme.isDark ? 0.14 : 0.07)
            border.width: 1
            border.color: Theme.alpha(root.accent, 0.3)

            Grid {
                id: headerLayout
                x: headerCard.pad
                y: headerCard.pad
                width: headerCard.inner
                columns: headerCard.beside && root.actions.length > 0 ? 2 : 1
                columnSpacing: root.sizes.headerColumnGap
                rowSpacing: root.sizes.sectionGap
                verticalItemAlignment: Grid.AlignVCenter

                Row {
                    id: titleRow
                    spacing: Theme.spacingXl
                    width: headerLayout.columns === 2 ? headerCard.inner - actionFlow.width - headerLayout.columnSpacing
                                                      : headerCard.inner
                    Rectangle {
                        width: root.sizes.iconTile
                        height: width
                        radius: Theme.radiusXl
                        color: Theme.alpha(root.accent, 0.16)
                        AppIcon {
                            anchors.centerIn: parent
                            name: root.iconName
                            size: root.sizes.icon
                            color: root.accent
                        }
                    }
                    Column {
                        width: titleRow.width - root.sizes.iconTile - 12
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: root.title
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(root.sizes.titleFont)
                            font.weight: Font.Black
                            color: Theme.titleText
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: root.subtitle
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            lineHeight: 1.35
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.sp(root.sizes.subtitleFont)
                            font.weight: Font.DemiBold
                            color: Theme.muted
                        }
                    }
                }
                Flow {
                    id: actionFlow
                    visible: root.actions.length > 0
                    spacing: Theme.spacingM
                    width: headerLayout.columns === 2 ? Math.min(implicitWidthOfActions, headerCard.inner / 2)
                                                      : headerCard.inner
                    readonly property real implicitWidthOfActions: {
                        let w = 0
                        for (let i = 0; i < root.actions.length; ++i)
                            w += root.actions[i].implicitWidth + (i > 0 ? 8 : 0)
                        return w
                    }
                }
            }
        }

        Column {
            id: body
            width: parent.width
            spacing: root.sizes.sectionGap
        }
    }
}
