#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include "whatsapp/whatsapp_center_summary.h"
#include "whatsapp/whatsapp_next_action.h"

#include <memory>

class Timer;
class WhatsappOperations;
Q_MOC_INCLUDE("whatsapp/whatsapp_operations.h")

// Behind the WhatsApp center page and the shell's WhatsApp pane: the number field, the chosen
// section, the poll of the link while the view is shown, and every text the linking cards
// show for the link's state (the status summary's in `summary`, the next-action card's in
// `nextAction`). `isPane` picks the
// pane's wording where the two differ.
class WhatsappCenterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhatsappOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(bool isPane READ isPane WRITE setIsPane NOTIFY changed)
    Q_PROPERTY(QString phoneText READ phoneText WRITE setPhoneText NOTIFY phoneTextChanged)
    // The field still holds the number the view filled in (the linked one, else the
    // workshop's): the first key typed replaces it whole rather than adding to it.
    Q_PROPERTY(bool phonePrefilled READ phonePrefilled NOTIFY phoneTextChanged)
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY changed)
    Q_PROPERTY(bool hasPairingCode READ hasPairingCode NOTIFY changed)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY changed)
    Q_PROPERTY(QString countryTag READ countryTag NOTIFY changed)
    Q_PROPERTY(QString phoneHint READ phoneHint NOTIFY changed)
    Q_PROPERTY(WhatsappCenterSummary* summary READ summary CONSTANT)
    Q_PROPERTY(QString connectionTitle READ connectionTitle NOTIFY changed)
    Q_PROPERTY(QString connectionLine READ connectionLine NOTIFY changed)
    Q_PROPERTY(QString createCodeLabel READ createCodeLabel NOTIFY changed)
    Q_PROPERTY(WhatsappNextAction* nextAction READ nextAction CONSTANT)
    Q_PROPERTY(bool polling READ polling NOTIFY pollingChanged)

public:
    enum Section { Overview = 0, Automation = 1, Templates = 2 };
    Q_ENUM(Section)
    static constexpr int kPollIntervalMs = 15'000;

    explicit WhatsappCenterState(QObject* parent = nullptr);
    ~WhatsappCenterState() override;

    WhatsappOperations* operations() const { return m_operations; }
    void setOperations(WhatsappOperations* operations);
    bool isPane() const { return m_isPane; }
    void setIsPane(bool pane);
    QString phoneText() const { return m_phoneText; }
    bool phonePrefilled() const { return m_phonePrefilled; }
    void setPhoneText(const QString& text);
    int section() const { return m_section; }
    void setSection(int section);

    // The view is shown: the field takes the default number (once), the link is checked once
    // without a message and then every 15 s while no request runs.
    Q_INVOKABLE void start();
    // The view is gone: the poll ends; nothing is saved.
    Q_INVOKABLE void stop();
    bool polling() const;

    Q_INVOKABLE void requestPairingCode();
    Q_INVOKABLE void pickCountry(const QString& code);
    Q_INVOKABLE void checkConnection();
    Q_INVOKABLE void disconnectWhatsapp();
    Q_INVOKABLE void setNotificationsEnabled(bool enabled);
    Q_INVOKABLE void copyPairingCode();
    // The next-action card's button: Templates once automatic messages are on, else Automation.
    Q_INVOKABLE void openNextAction();

    bool busy() const;
    bool connected() const;
    bool notificationsEnabled() const;
    bool hasPairingCode() const { return !pairingCode().isEmpty(); }
    QString pairingCode() const;
    QString lastError() const;
    QString countryCode() const;
    QString countryTag() const;
    QString phoneHint() const;
    WhatsappCenterSummary* summary() { return &m_summary; }
    const WhatsappCenterSummary* summary() const { return &m_summary; }
    QString connectionTitle() const;
    QString connectionLine() const;
    QString createCodeLabel() const;
    WhatsappNextAction* nextAction() { return &m_nextAction; }
    const WhatsappNextAction* nextAction() const { return &m_nextAction; }

Q_SIGNALS:
    void operationsChanged();
    void changed();
    void phoneTextChanged();
    void sectionChanged();
    void pollingChanged();

private:
    friend class WhatsappCenterSummary;
    friend class WhatsappNextAction;

    void pollTick();
    QString tr(const char16_t* ar, const char16_t* en) const;
    QString linkedNumber() const;

    QPointer<WhatsappOperations> m_operations;
    QList<QMetaObject::Connection> m_connections;
    std::unique_ptr<Timer> m_poll;
    bool m_isPane = false;
    bool m_phoneFilled = false;
    bool m_phonePrefilled = false;
    QString m_phoneText;
    int m_section = Overview;
    WhatsappCenterSummary m_summary{*this, this};
    WhatsappNextAction m_nextAction{*this, this};
};
