#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

class WorkshopController;

// Whether the workshop's WhatsApp number is linked, as the features that message customers
// and their pages read it. The WhatsApp module provides the one instance (its operations
// own it); a feature composed without WhatsApp finds none and treats the link as down.
// The link's state and number stay settings rows, so the next start reads them again.
class WhatsappLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)

public:
    explicit WhatsappLink(WorkshopController& workshop, QObject* parent = nullptr);

    // Up when the stored state, trimmed and in lower case, is "open".
    bool isConnected() const;
    // The state and number as a reply of the WhatsApp service reports them, in memory only (a
    // value left out keeps its own): the connection check stores the state, the pairing the
    // number.
    void noteSession(const std::optional<QString>& connectionStatus, const std::optional<QString>& linkedPhone);

    // Null-safe reads for the features that take the link optionally.
    static bool isConnected(const WhatsappLink* link) { return link && link->isConnected(); }

Q_SIGNALS:
    // The link's state changed (it may still read the same up or down).
    void connectionChanged();

private:
    WorkshopController& m_workshop;
};
