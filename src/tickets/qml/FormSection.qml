import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One section card of the device form: an icon tile and a bold title above the content.
SoftCard {
    id: root
    property string title
    property string iconName
    default property alias content: body.data

    Layout.fillWidth: true
    padding: 20

    contentItem: ColumnLayout {
        spacing: Theme.spacingXxl
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: Theme.radiusM
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.alpha(Theme.accent, Theme.isDark ? 0.22 : 0.16) }
                    GradientStop { position: 1; color: Theme.alpha(Theme.accent, Theme.isDark ? 0.10 : 0.06) }
                }
                AppIcon {
                    anchors.centerIn: parent
                    name: root.iconName
                    size: 20
                    color: Theme.accent
                }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Bold
                color: Theme.titleText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: Theme.spacingXl
        }
    }
}
