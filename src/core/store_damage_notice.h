#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class StoreIntegrityCheck;
class WorkshopController;

// The store's integrity check, run in the background after the start-up opened it, and what
// the workshop is told when it fails. A finding stays until the application closes.
class StoreDamageNotice : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // Empty while the store passed (or has not finished) its check; else what to do about the
    // damage, in the current language.
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    StoreDamageNotice(WorkshopController& workshop, QObject* parent);
    ~StoreDamageNotice() override;

    QString message() const;
    bool isDamaged() const { return !m_finding.isEmpty(); }
    // Starts the check on the open store (nothing when the store is not open or the controller
    // closed); the verdict arrives later through the event loop.
    void start();
    // The check's verdict: "ok", or what it found.
    void onChecked(const QString& verdict);

Q_SIGNALS:
    // The check found the store damaged (or the language of the message changed).
    void changed();
    // The verdict arrived, sound or not (after `changed` when not).
    void checked();

private:
    void noteDamage(const QString& verdict);

    WorkshopController& m_workshop;
    QString m_finding;
    std::unique_ptr<StoreIntegrityCheck> m_check;
};
