#pragma once

#include "core/page_state.h"
#include "settings/support_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class WorkshopController;

// The feedback and requests form: a request type and a priority, a short title, details and a
// way to reach the workshop, sent as one message to the vendor's support chat. Every host (the
// support sheet, the settings sheet, the shell's feedback pane) makes its own; nothing is
// stored.
class FeedbackRequestsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SupportOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(QString requestType READ requestType WRITE setRequestType NOTIFY choicesChanged)
    Q_PROPERTY(QString priority READ priority WRITE setPriority NOTIFY choicesChanged)
    // {value, label, selected} in their fixed order.
    Q_PROPERTY(QVariantList typeChoices READ typeChoices NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList priorityChoices READ priorityChoices NOTIFY choicesChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY fieldsChanged)
    Q_PROPERTY(QString contact READ contact WRITE setContact NOTIFY fieldsChanged)
    Q_PROPERTY(QString appVersionText READ appVersionText NOTIFY appVersionTextChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)

public:
    explicit FeedbackRequestsState(QObject* parent = nullptr);

    SupportOperations* operations() const { return m_operations; }
    void setOperations(SupportOperations* operations);
    // For the tests and tools that build the form without QML.
    void setWorkshop(WorkshopController* workshop);

    QString requestType() const { return m_requestType; }
    void setRequestType(const QString& type);
    QString priority() const { return m_priority; }
    void setPriority(const QString& priority);
    QVariantList typeChoices() const;
    QVariantList priorityChoices() const;
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString details() const { return m_details; }
    void setDetails(const QString& details);
    QString contact() const { return m_contact; }
    void setContact(const QString& contact);
    QString appVersionText() const { return m_appVersionText; }
    // The installed release as "2.1.0+12" ("2.1.0" without a build number, "-" without a version).
    void loadAppVersion(const QString& version, const QString& buildNumber);
    bool isSending() const { return m_isSending; }

    QString typeLabel(const QString& type) const;
    QString priorityLabel(const QString& priority) const;
    // True when the title and the details are filled; otherwise a notice says what is missing.
    Q_INVOKABLE bool validate();
    // The message for the support chat in the current language.
    Q_INVOKABLE QString buildMessage() const;
    // Validates and opens the chat with the message; the form keeps its contents.
    Q_INVOKABLE bool send();

Q_SIGNALS:
    void operationsChanged();
    void choicesChanged();
    void fieldsChanged();
    void appVersionTextChanged();
    void isSendingChanged();

private:
    WorkshopController* workshop() const;
    using PageState::tr;
    void retranslate() override { Q_EMIT choicesChanged(); }
    void setSending(bool sending);

    QPointer<SupportOperations> m_operations;
    QPointer<WorkshopController> m_workshop;
    QString m_requestType = QStringLiteral("feature");
    QString m_priority = QStringLiteral("normal");
    QString m_title;
    QString m_details;
    QString m_contact;
    QString m_appVersionText = QStringLiteral("-");
    bool m_isSending = false;
};
