import QtQuick
import Korvanta.AppUi

// A button of the ticket pages: filled in the accent when primary, else outlined, with its
// keyboard focus drawn around it.
AppButton {
    id: root
    FocusRing { target: root }
}
