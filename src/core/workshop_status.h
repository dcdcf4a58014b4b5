#pragma once

#include "core/workshop_fields.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// Q_PROPERTY and accessor forms of the rows of workshop_fields.h that are not settings rows.
#define KORVANTA_READ_PROPERTY(T, name, Name, init) Q_PROPERTY(T name READ name NOTIFY name##Changed)
#define KORVANTA_WRITE_PROPERTY(T, name, Name, init)                                             \
    Q_PROPERTY(T name READ name WRITE set##Name NOTIFY name##Changed)
#define KORVANTA_GETTER(T, name, Name, init) const T& name() const { return m_##name; }
#define KORVANTA_SETTER(T, name, Name, init) KORVANTA_FIELD_SETTER(T, name, Name)
#define KORVANTA_ACCESSORS(T, name, Name, init) KORVANTA_GETTER(T, name, Name, init) KORVANTA_SETTER(T, name, Name, init)
#define KORVANTA_SIGNAL(T, name, Name, init) void name##Changed();
#define KORVANTA_MEMBER(T, name, Name, init) T m_##name = init;

// What the workshop is doing right now and where the shell stands: the install id, the busy
// flag of the writes, whether the start-up finished, and the shell's section. Operations set
// the first three (a value shown is always one that an operation decided); QML may write the
// section, which lives here so that it survives page rebuilds. QML reads them from
// `Workshop.status`, C++ from `workshop.status()`.
class WorkshopStatus : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_OBSERVED_FIELDS(KORVANTA_READ_PROPERTY)
    KORVANTA_PAGE_STATE_FIELDS(KORVANTA_WRITE_PROPERTY)

public:
    explicit WorkshopStatus(QObject* parent = nullptr) : QObject(parent) {}

    KORVANTA_OBSERVED_FIELDS(KORVANTA_ACCESSORS)
    KORVANTA_PAGE_STATE_FIELDS(KORVANTA_ACCESSORS)

Q_SIGNALS:
    KORVANTA_OBSERVED_FIELDS(KORVANTA_SIGNAL)
    KORVANTA_PAGE_STATE_FIELDS(KORVANTA_SIGNAL)

private:
    KORVANTA_OBSERVED_FIELDS(KORVANTA_MEMBER)
    KORVANTA_PAGE_STATE_FIELDS(KORVANTA_MEMBER)
};
