// Each test binary imports the QML plugins once.
#include "app/qml_plugins.h"

#include <QtCore/QtGlobal>

namespace {
// The pages of this program are loaded with the Basic style from the first one on, whichever
// test loads QML first: the style cannot change once Qt Quick Controls are loaded.
const bool basicStyle = qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
} // namespace
