#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The six sections of the shell by their index (the controller's shellIndex), so that views
// name a section instead of writing its number.
namespace ShellSection {
Q_NAMESPACE
QML_ELEMENT

enum Section {
    Home = 0,
    Devices = 1,
    Customers = 2,
    Reports = 3,
    SpareParts = 4,
    Cashier = 5,
};
Q_ENUM_NS(Section)

} // namespace ShellSection
