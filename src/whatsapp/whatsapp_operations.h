#pragma once

#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/whatsapp_follow_ups.h"
#include "whatsapp/whatsapp_pairing.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

class CloudSession;
class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// The client of the vendor's WhatsApp sending service (QML singleton `WhatsappOps`): the one
// request every WhatsApp action goes through, the session record its replies carry (the link's
// pairing code, the last error and the queue figures), the connection check and its label, the
// workshop's own template texts and the chat link; the linking steps in `pairing` and the
// follow-ups after delivery in `followUps`. It lives as long as the application.
class WhatsappOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WhatsappOps)
    QML_SINGLETON
    Q_PROPERTY(QString whatsappPairingCode READ whatsappPairingCode NOTIFY whatsappPairingCodeChanged)
    Q_PROPERTY(QString whatsappLastError READ whatsappLastError NOTIFY whatsappLastErrorChanged)
    Q_PROPERTY(bool isWhatsappBusy READ isWhatsappBusy NOTIFY isWhatsappBusyChanged)
    Q_PROPERTY(QString whatsappConnectionLabel READ whatsappConnectionLabel NOTIFY whatsappConnectionLabelChanged)
    Q_PROPERTY(WhatsappPairing* pairing READ pairing CONSTANT)

public:
    static constexpr int kDefaultTimeoutMs = 55'000;
    static constexpr int kStatusTimeoutMs = 12'000;
    static constexpr int kLogoutTimeoutMs = 20'000;

    // The queue figures of `managedSession`, each 0 until a reply says otherwise.
    struct ManagedSession
    {
        int messagesSentToday = 0;
        int dailyMessageLimit = 0;
        int queuedMessagesCount = 0;
        int sendingMessagesCount = 0;
        qint64 nextQueuedMessageAtMs = 0;
        int failedMessagesCount = 0;
        int riskScore = 0;  // 0..100
        qint64 pausedUntilMs = 0;
        QString pauseReason;
        int minimumDelaySeconds = 0;
        int maximumDelaySeconds = 0;
        bool operator==(const ManagedSession&) const = default;
    };

    explicit WhatsappOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~WhatsappOperations() override;

    static void setQmlInstance(WhatsappOperations* operations);
    static WhatsappOperations* qmlInstance();
    static WhatsappOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // Whether the number is linked: the one link the module provides to the other features.
    WhatsappLink& link() { return m_link; }
    const WhatsappLink& link() const { return m_link; }
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    // The cloud session and account every request names, as the cloud module provides them;
    // null without the cloud (then no request names one). It outlives the operations.
    void setCloudSession(const CloudSession* session) { m_cloudSession = session; }
    const CloudSession* cloudSession() const { return m_cloudSession; }
    // The session's token and account address; empty without a session.
    QString cloudSessionToken() const;
    QString cloudAccountEmail() const;

    // --- the service ------------------------------------------------------------------------
    // The service address for the base address, or the empty text when none is usable.
    QString buildWhatsappApiUrl() const;
    // The body of one request: `service`, `installId`, `sessionToken` and `accountEmail` when
    // there are any, `token` when set, then the caller's `fields` in their order.
    nlohmann::ordered_json requestBody(const nlohmann::ordered_json& fields) const;
    // Sends one action and gives the reply; throws the reply's error code (or a time-out, a
    // format or a transport error). Every failure is kept as `whatsappLastError` first.
    QCoro::Task<nlohmann::ordered_json> postWhatsappApi(nlohmann::ordered_json fields, int timeoutMs = kDefaultTimeoutMs);
    // Copies the session record out of any reply of the service, its texts cleaned and cut to
    // the size they are shown at. False, and nothing changed, when the record is not one to
    // take (a member of the wrong kind, a text with NUL or control characters or of many
    // kilobytes).
    bool applyWhatsappSession(const nlohmann::ordered_json& reply);
    // Asks the service for the link's state and stores it; never throws. With feedback, says
    // the outcome.
    QCoro::Task<void> refreshWhatsappConnectionStatus(bool showFeedback);
    Q_INVOKABLE void checkWhatsappConnection();  // the "Check connection" button
    // The sending rule: true when the link is open, after one silent check when it was not.
    QCoro::Task<bool> ensureWhatsappConnected();

    QString whatsappPairingCode() const { return m_pairingCode; }
    QString whatsappLastError() const { return m_lastError; }
    // Kept as one line of at most 500 characters (it is the service's own words, often).
    void setWhatsappLastError(const QString& error);
    bool isWhatsappBusy() const { return m_busy; }
    QString whatsappConnectionLabel() const;
    const ManagedSession& managedSession() const { return m_managed; }

    // --- linking ---------------------------------------------------------------------------
    WhatsappPairing* pairing() { return &m_pairing; }
    const WhatsappPairing* pairing() const { return &m_pairing; }
    // The automatic ticket status messages switch; when on, the link is checked once.
    Q_INVOKABLE bool updateWhatsappNotificationsEnabled(bool enabled);
    // The center page as a page of its own (the shell's action and the senders' notices).
    Q_INVOKABLE bool openWhatsAppCenter();

    // --- the workshop's own texts -----------------------------------------------------------
    Q_INVOKABLE bool saveWhatsappMessageTemplate(const QString& id, const QString& text);
    Q_INVOKABLE bool restoreDefaultWhatsappMessageTemplate(const QString& id);
    Q_INVOKABLE QString whatsappTemplateVariableDescription(const QString& name) const;

    // --- follow-ups after delivery ----------------------------------------------------------
    WhatsappFollowUps& followUps() { return m_followUps; }
    const WhatsappFollowUps& followUps() const { return m_followUps; }

    // --- the chat link ----------------------------------------------------------------------
    // WhatsApp's click-to-chat address of a number (digits), with the text when it is not empty.
    static QUrl whatsappChatLink(const QString& number, const QString& text);
    // Opens the chat with the customer on the text in the workshop's own WhatsApp.
    void contactCustomerWhatsApp(const QString& phone, const QString& message);

Q_SIGNALS:
    void whatsappPairingCodeChanged();
    void whatsappLastErrorChanged();
    void isWhatsappBusyChanged();
    void whatsappConnectionLabelChanged();
    void managedSessionChanged();
    // The shell's opener pushes the center page.
    void centerPageRequested();

private:
    // The linking steps share the busy flag and the pairing code.
    friend class WhatsappPairing;

    void setBusy(bool busy);
    void setPairingCode(const QString& code);

    WorkshopController& m_workshop;
    WhatsappLink m_link{m_workshop};
    UrlOpener* m_urlOpener = nullptr;
    const CloudSession* m_cloudSession = nullptr;
    QString m_pairingCode;
    QString m_lastError;
    bool m_busy = false;
    ManagedSession m_managed;
    WhatsappPairing m_pairing{*this};
    // Last, so that its timer goes first.
    WhatsappFollowUps m_followUps{*this};
};
