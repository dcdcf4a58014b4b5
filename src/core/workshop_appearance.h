#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class WorkshopController;

// The setters of the theme and of the tracking page's colour the settings page calls. The
// values themselves are the controller's settings fields.
class WorkshopAppearance : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    WorkshopAppearance(WorkshopController& workshop, QObject* parent);

    // Each writes first and only then shows the new value; a failed write shows "Error",
    // keeps the old value and returns false.
    Q_INVOKABLE bool updateThemePreference(const QString& value);
    Q_INVOKABLE bool updateTrackingPagePrimaryColorValue(qint64 argb);
    QColor trackingPagePrimaryColor() const;

private:
    WorkshopController& m_workshop;
};
