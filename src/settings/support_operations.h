#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// Privacy consent, the first-launch hint and the vendor's support over WhatsApp: the two
// one-time answers of a new installation, the privacy page's link, and the support chat's
// link. Nothing here goes to the vendor backend. One app-lifetime object, QML's SupportOps.
class SupportOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportOps)
    QML_SINGLETON
    Q_PROPERTY(bool hasAcceptedPrivacyPolicy READ hasAcceptedPrivacyPolicy NOTIFY privacyChanged)
    Q_PROPERTY(bool hasConfiguredPrivacyPolicyUrl READ hasConfiguredPrivacyPolicyUrl NOTIFY privacyChanged)
    Q_PROPERTY(QString privacyPolicyUrl READ privacyPolicyUrl NOTIFY privacyChanged)
    Q_PROPERTY(QStringList privacyPolicyPoints READ privacyPolicyPoints NOTIFY textsChanged)

public:
    explicit SupportOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~SupportOperations() override;

    static void setQmlInstance(SupportOperations* operations);
    static SupportOperations* qmlInstance();
    static SupportOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The build's values (CMake cache variables of the same names, each overridable by the
    // environment for a development run): the privacy page, the text that marks a privacy
    // address as a placeholder, the support WhatsApp number and the click-to-chat base.
    static QString defaultPrivacyPolicyUrl();
    static QString privacyPolicyPlaceholderMarker();
    static QString defaultSupportWhatsAppNumber();
    static QString defaultSupportChatBase();

    WorkshopController& workshop() const { return m_workshop; }
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    void setPrivacyPolicyUrl(const QString& url);
    void setSupportWhatsAppNumber(const QString& number) { m_supportNumber = number; }
    // Scheme and host of the click-to-chat links (https, or http to a loopback host).
    void setSupportChatBase(const QString& base) { m_chatBase = base; }

    bool hasAcceptedPrivacyPolicy() const;
    bool hasConfiguredPrivacyPolicyUrl() const;
    QString privacyPolicyUrl() const { return m_privacyUrl; }
    QStringList privacyPolicyPoints() const;

    // Store the time of the answer once; the splash gate moves on when it is kept. False when
    // nothing could be written (a message says why; the page stays).
    Q_INVOKABLE bool acceptPrivacyPolicy();
    Q_INVOKABLE bool markStartupHintSeen();
    // Opens the privacy page in the browser; false, with a message, when nothing opened.
    Q_INVOKABLE bool openPrivacyPolicyLink();

    // The digits of a WhatsApp number (a leading "+" or "00" dropped), empty below 8 digits.
    static QString normalizeSupportWhatsAppPhone(const QString& number);
    // UTF-8 percent-encoding of every character but letters, digits and - _ . ! ~ * ' ( ).
    static QString encodeUriComponent(const QString& text);
    // The click-to-chat link on `base` to `digits` carrying `text`.
    static QUrl supportChatUrl(const QString& base, const QString& digits, const QString& text);
    // The help message with the install id, in the current language.
    QString defaultSupportMessage() const;
    // Opens the support chat with `message` (the default help message when blank); false, with
    // a message, when nothing opened.
    Q_INVOKABLE bool contactSupportWhatsApp(const QString& message = QString());

Q_SIGNALS:
    void privacyChanged();
    void textsChanged();

private:
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    UrlOpener* m_urlOpener = nullptr;
    QString m_privacyUrl;
    QString m_supportNumber;
    QString m_chatBase;
};
