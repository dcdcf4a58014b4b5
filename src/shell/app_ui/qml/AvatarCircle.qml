import QtQuick
import QtQuick.Controls

// A person's initial on a green square with rounded corners: the first character of the name
// upper-cased, "?" for an empty name. The gradient runs from the top-left corner in either
// text direction.
Rectangle {
    id: root
    property string name
    implicitWidth: 48
    implicitHeight: 48
    radius: Theme.radiusXxl
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.accent }
        GradientStop { position: 1; color: Theme.avatarGradientEnd }
    }
    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.name.length > 0 ? root.name.charAt(0).toUpperCase() : "?"
        color: Theme.textOnAccent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.sp(20)
        font.weight: Font.Bold
    }
}
