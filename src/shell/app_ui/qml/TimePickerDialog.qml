import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The clock every form picks a time of day with (Qt 6.4 offers none): an hour wheel (0 to
// 23) and a minute wheel (0 to 59). Each wheel takes the keyboard: the arrows turn it, Tab
// moves on, Enter confirms and Esc cancels; the mouse wheel turns it a step a notch, and a
// click on a cell takes that value. `picked` gives the hour and the minute; the caller
// puts them on the day it chose.
// The wheels build their cells in a context of their own, which a bound component cannot
// take, so the file stays unbound and its cells reach the dialog by id.
// qmllint disable unqualified
AppDialog {
    id: root
    // "ar" writes the labels in Arabic; anything else in English.
    property string language: "en"
    property bool rightToLeft: false
    signal picked(int hour, int minute)

    function openOn(hour, minute) {
        hours.currentIndex = Math.max(0, Math.min(23, Number(hour) || 0));
        minutes.currentIndex = Math.max(0, Math.min(59, Number(minute) || 0));
        open();
        hours.forceActiveFocus();
    }
    function confirm() {
        root.picked(hours.currentIndex, minutes.currentIndex);
        root.accept();
    }
    function twoDigits(n) {
        return (n < 10 ? "0" : "") + n;
    }

    width: 320
    padding: 18

    component Wheel: Tumbler {
        id: wheel
        property string label
        Layout.fillWidth: true
        implicitHeight: 180
        visibleItemCount: 5
        wrap: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: wheel.label
        function step(by) {
            wheel.currentIndex = ((wheel.currentIndex + by) % wheel.count + wheel.count) % wheel.count;
        }
        Keys.onUpPressed: wheel.step(-1)
        Keys.onDownPressed: wheel.step(1)
        // The wheel of a mouse turns it a step a notch (120 units, a touchpad's small moves
        // add up to one), in the direction the cells move under the pointer.
        WheelHandler {
            property real rest: 0
            onWheel: (event) => {
                rest += event.angleDelta.y;
                while (rest >= 120) {
                    rest -= 120;
                    wheel.step(-1);
                }
                while (rest <= -120) {
                    rest += 120;
                    wheel.step(1);
                }
            }
        }
        Keys.onReturnPressed: root.confirm()
        Keys.onEnterPressed: root.confirm()
        background: Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: 40
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, 0.10)
            border.width: wheel.activeFocus ? 2 : 0
            border.color: Theme.accent
        }
        // An explicit component: an inline component's own type does not wrap a delegate.
        delegate: Component {
            Label {
                id: cell
                textFormat: Text.PlainText
                required property int index
                required property var modelData
                objectName: "timeCell" + index
                text: root.twoDigits(index)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                font.pixelSize: Theme.titleMedium
                font.weight: index === wheel.currentIndex ? Font.Bold : Font.Normal
                color: index === wheel.currentIndex ? Theme.accent : Theme.text
                // A click on a cell takes its value.
                TapHandler { onTapped: wheel.currentIndex = cell.index }
            }
        }
    }

    contentItem: ColumnLayout {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl

        Label {
            textFormat: Text.PlainText
            objectName: "timePickerTitle"
            Layout.fillWidth: true
            text: root.language === "ar" ? "اختر الوقت" : "Choose the time"
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Bold
            color: Theme.titleText
        }

        Label {
            textFormat: Text.PlainText
            objectName: "timePickerValue"
            Layout.fillWidth: true
            text: root.twoDigits(hours.currentIndex) + ":" + root.twoDigits(minutes.currentIndex)
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Bold
            color: Theme.text
        }

        // Hours before minutes in every language, as a clock reads.
        RowLayout {
            Layout.fillWidth: true
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingL
            Wheel {
                id: hours
                objectName: "timePickerHours"
                model: 24
                label: root.language === "ar" ? "الساعة" : "Hour"
            }
            Label {
                text: ":"
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Bold
                color: Theme.muted
            }
            Wheel {
                id: minutes
                objectName: "timePickerMinutes"
                model: 60
                label: root.language === "ar" ? "الدقيقة" : "Minute"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "timePickerCancel"
                outlined: true
                text: root.language === "ar" ? "إلغاء" : "Cancel"
                focusPolicy: Qt.StrongFocus
                onClicked: root.reject()
            }
            AppButton {
                objectName: "timePickerConfirm"
                text: root.language === "ar" ? "موافق" : "OK"
                focusPolicy: Qt.StrongFocus
                onClicked: root.confirm()
            }
        }
    }
}
