#pragma once

#include <QtCore/QByteArray>

// A page stack as the root view has it, without its slides, so that a push or a pop is done
// when the call returns; `initialPage` is the page it starts on.
inline QByteArray stackHost(const char* initialPage)
{
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
Item {
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    AppStackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        initialItem: ")") + initialPage + QByteArray(R"("
        Component.onCompleted: Navigator.stack = stack
    }
}
)");
}
