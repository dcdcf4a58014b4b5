#pragma once

#include <QtCore/QByteArray>

// A root item mirrored as the shell mirrors its content in a right-to-left language, over
// QtQuick, its Controls and Korvanta.AppUi with `imports` added; `content` is its QML.
inline QByteArray mirroredHost(const QByteArray& imports, const QByteArray& content)
{
    return QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Korvanta.AppUi\n") + imports
           + QByteArray("\nItem {\n    LayoutMirroring.enabled: Tr.isRightToLeft\n    LayoutMirroring.childrenInherit: true\n")
           + content + QByteArray("}\n");
}

// A page stack as the root view has it, without its slides, so that a push or a pop is done
// when the call returns. `imports` are added to the host's own, `initialItem` is the stack's
// first item as QML, `besides` stands beside the stack (an opener of the shell's) and
// `functions` are the root's own, the openers a test calls.
inline QByteArray stackHostOf(const QByteArray& imports, const QByteArray& initialItem,
                              const QByteArray& besides = {}, const QByteArray& functions = {})
{
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
)") + imports + QByteArray(R"(
Item {
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    )") + functions + QByteArray(R"(
    AppStackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        initialItem: )") + initialItem + QByteArray(R"(
        Component.onCompleted: Navigator.stack = stack
    }
    )") + besides + QByteArray(R"(
}
)");
}

// The stack starting on `initialPage`, a page's address.
inline QByteArray stackHost(const char* initialPage)
{
    return stackHostOf({}, QByteArray("\"") + initialPage + '"');
}

// The stack starting on an empty home item, with the shell's `opener` of a feature's pages
// from the QML module `module` beside it, so that a page is opened the way the shell opens it.
inline QByteArray openerHost(const char* module, const char* opener)
{
    return stackHostOf(QByteArray("import ") + module, QByteArrayLiteral("Item { objectName: \"home\" }"),
                       QByteArray(opener) + " {}");
}
