#include "platform/device_info.h"

#include <QtCore/QLocale>
#include <QtCore/QSysInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

QString SystemDeviceInfo::localeName() const
{
    return QLocale::system().name();
}

bool SystemDeviceInfo::prefersDarkAppearance() const
{
    // Qt 6.4 has no colour-scheme query; the platform palette follows the system theme,
    // so a dark window background means a dark system.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QString SystemDeviceInfo::hostName() const
{
    return QSysInfo::machineHostName().trimmed();
}
