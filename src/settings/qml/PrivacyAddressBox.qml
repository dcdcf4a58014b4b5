import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The privacy page's address in a bordered box: a caption and the address as selectable
// left-to-right text that scrolls sideways when it is longer than the box.
Rectangle {
    id: root
    property string caption
    implicitHeight: column.implicitHeight + 20
    radius: Theme.radiusL
    color: Theme.fieldFill
    border.width: 1
    border.color: Theme.surfaceBorder

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: Theme.spacingS
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.caption.length > 0
            text: root.caption
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        Flickable {
            Layout.fillWidth: true
            implicitHeight: address.implicitHeight
            clip: true
            contentWidth: address.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            TextEdit {
                id: address
                objectName: "privacyAddress"
                text: SupportOps.privacyPolicyUrl
                readOnly: true
                selectByMouse: true
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: TextEdit.AlignLeft
            }
        }
    }
}
