// Each test binary imports the QML plugins once.
#include "app/qml_plugins.h"
