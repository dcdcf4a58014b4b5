#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class WhatsappOperations;

// The steps that link the workshop's WhatsApp number (`WhatsappOps.pairing`): the WhatsApp
// country, the number the pairing field starts with, the pairing code asked for the typed
// number and copied, and the unlinking. The requests, the busy flag and the code itself are the
// operations'; this holds nothing of its own.
class WhatsappPairing : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // The WhatsApp country (its own, else the workshop's): ISO code, flag and dial code digits.
    Q_PROPERTY(QString countryIsoCode READ countryIsoCode NOTIFY countryChanged)
    Q_PROPERTY(QString countryFlag READ countryFlag NOTIFY countryChanged)
    Q_PROPERTY(QString dialCode READ dialCode NOTIFY countryChanged)

public:
    explicit WhatsappPairing(WhatsappOperations& operations);

    QString countryIsoCode() const;
    QString countryFlag() const;
    QString dialCode() const;
    // The WhatsApp country by its ISO code (an unknown code gives the United States), stored
    // at once. False when the write failed.
    Q_INVOKABLE bool updateCountrySelection(const QString& code);

    // The number the pairing field starts with: the linked number, else the workshop's phone.
    Q_INVOKABLE QString defaultPhone() const;
    // The typed number in international digits for the WhatsApp dial code, without "+";
    // empty when it holds no usable number.
    QString internationalPhone(const QString& typed) const;
    // Asks the service for a pairing code for the typed number; true when one was asked for
    // and the reply applied. The code stays in memory only.
    QCoro::Task<bool> requestCode(QString typed);
    // The pairing code onto the clipboard, with "Copied".
    Q_INVOKABLE void copyCode();
    // Unlinks the WhatsApp device; the number, the country and the switch stay.
    QCoro::Task<void> logout();

Q_SIGNALS:
    void countryChanged();

private:
    // One request to the service, the session its reply carries applied; the failure's text,
    // empty when it worked. The caller checks its guard after the await.
    QCoro::Task<QString> ask(nlohmann::ordered_json fields, int timeoutMs);

    WhatsappOperations& m_operations;
};
