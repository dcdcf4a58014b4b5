import QtQuick

// The drag handle at the top of a bottom sheet.
Rectangle {
    implicitWidth: 40
    implicitHeight: 4.5
    radius: height / 2
    color: Theme.alpha(Theme.standardGrey, 0.25)
}
