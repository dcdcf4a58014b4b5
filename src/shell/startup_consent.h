#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/workshop_controller.h"

// The two answers a new installation gives before the main shell: the privacy consent and
// the first-launch hint. Each stores the time once; the splash gate follows the change.
class StartupConsent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
public:
    explicit StartupConsent(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    // Stores the acceptance time unless one is stored; false when nothing could be written
    // (a message then says why and the page stays).
    Q_INVOKABLE bool acceptPrivacyPolicy();
    Q_INVOKABLE bool markStartupHintSeen();

Q_SIGNALS:
    void workshopChanged();

private:
    template <typename Field>
    bool storeTime(Field field, qint64 current);

    QPointer<WorkshopController> m_workshop;
};
