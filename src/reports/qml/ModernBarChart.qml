import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Reports

// The daily profits as columns of equal width on one base line: the value over each bar, the
// day's name under it. Heights come from the page state's chart rule.
Item {
    id: root
    property var points: []
    property real largest: 1
    property ReportsPageState pageState
    property real screenHeight: 820

    implicitHeight: pageState ? pageState.chartHeight(screenHeight) : 200

    Row {
        id: columns
        anchors.fill: parent
        readonly property real columnWidth: root.points.length > 0 ? width / root.points.length : width
        // Delegates and loaded items read this file's ids (Qt 6.4 cannot bind them).
        // qmllint disable unqualified
        Repeater {
            model: root.points
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: columns.columnWidth
                height: columns.height

                Label {
                    id: dayLabel
                    textFormat: Text.PlainText
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 4
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.modelData.dayName
                    color: Theme.muted
                    font.pixelSize: Theme.textCaption
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: barRect
                    objectName: "dayBar" + cell.index
                    anchors.bottom: dayLabel.top
                    anchors.bottomMargin: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(34, parent.width * 0.6)
                    height: root.pageState ? root.pageState.chartBarHeight(cell.modelData.value, root.largest, root.screenHeight) : 12
                    radius: Theme.radiusS
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.lighter(Theme.accent, 1.55) }
                        GradientStop { position: 1; color: Theme.accent }
                    }
                    Behavior on height { NumberAnimation { duration: 480; easing.type: Easing.OutCubic } }
                }
                Label {
                    textFormat: Text.PlainText
                    anchors.bottom: barRect.top
                    anchors.bottomMargin: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 2
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.modelData.valueText
                    color: Theme.textSecondary
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
        }
    }
    // qmllint enable unqualified
}
