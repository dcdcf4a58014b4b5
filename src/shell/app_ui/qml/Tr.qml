pragma Singleton
import QtQuick
import Korvanta.Core

// Texts in the current language. Reading the language here is what makes a binding that
// calls t() run again when the language changes.
QtObject {
    readonly property string language: Workshop.settings.regional.appLanguage
    readonly property bool isRightToLeft: language !== "en"

    function t(ar, en, ckb) {
        if (language === undefined)
            return en;
        return ordered(Workshop.tr(ar, en, ckb === undefined ? "" : ckb));
    }

    // A text takes its reading direction from its first letter, so an Arabic or Sorani text
    // that opens with a Latin word ("USB للطابعة الثانية") would be laid out left to right and
    // read backwards. A right-to-left mark in front keeps it in order. For texts made in C++
    // and shown as they are (summaries, status lines); never for stored or sent texts.
    function ordered(text) {
        return isRightToLeft && latinStart.test(text) ? "\u200F" + text : text;
    }
    readonly property var latinStart: /^[A-Za-z]/
}
