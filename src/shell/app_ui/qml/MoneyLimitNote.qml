import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The line under a money field while it holds an amount the store cannot keep to the cent;
// such a field is refused on save, so it says why while it is typed.
Label {
    id: root
    textFormat: Text.PlainText
    property string typed
    readonly property bool refused: TypedInput.moneyExceedsLimit(typed)

    visible: refused
    text: refused ? Tr.t("المبلغ أكبر مما يحفظه البرنامج بدقة، والحد الأقصى %1",
                         "The amount is larger than the app keeps exactly; the most is %1").arg(TypedInput.moneyLimitText())
                  : ""
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    color: Theme.alert
    font.family: Theme.fontFamily
    font.pixelSize: Theme.labelSmall
}
