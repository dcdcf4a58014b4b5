pragma Singleton
import QtQuick
import Korvanta.Core

// Texts in the current language. Reading the language here is what makes a binding that
// calls t() run again when the language changes.
QtObject {
    readonly property string language: Workshop.appLanguage
    readonly property bool isRightToLeft: language !== "en"

    function t(ar, en, ckb) {
        if (language === undefined)
            return en;
        return Workshop.tr(ar, en, ckb === undefined ? "" : ckb);
    }
}
