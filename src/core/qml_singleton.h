#pragma once

#include <QtCore/QPointer>
#include <QtQml/QJSEngine>

// The one object of a C++ type that QML reaches as a singleton. app/ installs it before the
// engine loads anything and takes it out again before the object dies; QML never owns it, and
// a weak pointer keeps a late lookup from reaching a destroyed object.
template <typename T>
class QmlSingletonSlot
{
public:
    static void install(T* object)
    {
        slot() = object;
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    }
    static T* installed() { return slot().data(); }
    // What the engine's create() hands over; a type used before app/ installed it is a fault
    // of the start-up order, said once in the log with the singleton's QML name.
    static T* forEngine(const char* qmlName)
    {
        T* object = installed();
        if (!object) {
            qWarning("The %s singleton was used before it was installed", qmlName);
            return nullptr;
        }
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    static QPointer<T>& slot()
    {
        static QPointer<T> object;
        return object;
    }
};
