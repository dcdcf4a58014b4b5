#pragma once

#include "core/listeners.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

class WorkshopController;
struct SettingChange;
struct SettingSave;

// Whether the workshop's WhatsApp number is linked, as the features that message customers
// and their pages read it. The WhatsApp module provides the one instance (its operations
// own it); a feature composed without WhatsApp finds none and treats the link as down.
// The link's state and number are settings rows of its own, written through the controller's
// settings road and read again after every settings load (a restore's too), so that the next
// start reads them again.
class WhatsappLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)

public:
    // The stored keys: a store written before the link had rows of its own reads the same.
    static constexpr const char* kConnectionStatusKey = "whatsappConnectionStatus";
    static constexpr const char* kLinkedPhoneKey = "whatsappLinkedPhone";

    explicit WhatsappLink(WorkshopController& workshop, QObject* parent = nullptr);

    // The state the service last reported ("open", "connecting", "logged_out"...) and the
    // linked number, as held (trimmed when read from the store).
    const QString& connectionStatus() const { return m_connectionStatus; }
    const QString& linkedPhone() const { return m_linkedPhone; }
    // Up when the state, trimmed and in lower case, is "open".
    bool isConnected() const;
    // The state and number as a reply of the WhatsApp service reports them, in memory only (a
    // value left out keeps its own): the connection check stores the state, the pairing the
    // number.
    void noteSession(const std::optional<QString>& connectionStatus, const std::optional<QString>& linkedPhone);

    // The rows of a settings write (WorkshopController::saveSettings), so that they share a
    // transaction with the other rows of that write; each shows its value once kept.
    SettingChange connectionStatusChange(const QString& status);
    SettingChange linkedPhoneChange(const QString& phone);
    // One row alone, as WorkshopController::saveSetting stores a row of its own.
    bool saveConnectionStatus(const QString& status, const SettingSave& how);
    bool saveConnectionStatus(const QString& status);
    bool saveLinkedPhone(const QString& phone, const SettingSave& how);
    bool saveLinkedPhone(const QString& phone);

    // Null-safe reads for the features that take the link optionally.
    static bool isConnected(const WhatsappLink* link) { return link && link->isConnected(); }

Q_SIGNALS:
    // The link's state changed (it may still read the same up or down).
    void connectionChanged();
    void linkedPhoneChanged();

private:
    void setConnectionStatus(const QString& status);
    void setLinkedPhone(const QString& phone);
    // The two rows of a settings load, trimmed; a stored text that was not is written back
    // trimmed, and a missing row is written empty, as the controller's rows are.
    void readStoredRows();

    WorkshopController& m_workshop;
    QString m_connectionStatus;
    QString m_linkedPhone;
    Subscription m_settingsLoaded;
};
