/*
 * Links and unlinks the workshop's WhatsApp number through coroutines that share the operations'
 * busy flag, pairing code and last error. Both take the same path: leave when the flag is up,
 * raise it, send through `ask`, then report the failure or save the outcome, and lower the flag
 * again. `ask` turns exceptions into a text, so its callers have one result to test. After each
 * wait the object may be gone, so a guard is checked before a member is touched. The country
 * getters read the workshop's settings on each call, which keeps them in step with the number
 * checks.
 */
#include "whatsapp/whatsapp_pairing.h"

#include "cloud/vendor_client/backend_errors.h"
#include "core/countries.h"
#include "core/phone_numbers.h"
#include "core/workshop_controller.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/whatsapp_operations.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <optional>

using nlohmann::ordered_json;

WhatsappPairing::WhatsappPairing(WhatsappOperations& operations) : QObject(&operations), m_operations(operations)
{
    WorkshopController& workshop = operations.workshop();
    // Either setting can move the result, since the WhatsApp country falls back to the workshop's.
    // Both therefore feed the one signal that the three country properties listen to.
    connect(&workshop.settings().whatsapp(), &WhatsappSettingsGroup::whatsappCountryCodeChanged, this,
            &WhatsappPairing::countryChanged);
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::countryCodeChanged, this,
            &WhatsappPairing::countryChanged);
}

QString WhatsappPairing::countryIsoCode() const
{
    return whatsappCountryIsoCode(m_operations.workshop());
}

QString WhatsappPairing::countryFlag() const
{
    return whatsappCountry(m_operations.workshop().regional()->settings()).flag;
}

QString WhatsappPairing::dialCode() const
{
    return whatsappDialCode(m_operations.workshop());
}

QString WhatsappPairing::defaultPhone() const
{
    // Trimmed before the test, so a linked number made only of spaces counts as none and the
    // workshop's phone is used.
    const QString linked = m_operations.link().linkedPhone().trimmed();
    return linked.isEmpty() ? m_operations.workshop().settings().identity().workshopPhone().trimmed() : linked;
}

QString WhatsappPairing::internationalPhone(const QString& typed) const
{
    // The dial code is read at the time of the call, so the same typed text can give other digits
    // after the country changes.
    return asciiDigits(phoneForInternationalWithDial(typed, dialCode()));
}

QCoro::Task<QString> WhatsappPairing::ask(ordered_json fields, int timeoutMs)
{
    // Turns null if this object is destroyed during the wait; `m_operations` is a member reference
    // and must not be reached through a dead object.
    QPointer<WhatsappPairing> self(this);
    QString failure;
    try {
        const ordered_json reply = co_await m_operations.postWhatsappApi(std::move(fields), timeoutMs);
        // The empty text also means success, so a caller cannot tell the two apart by the result.
        // It has to test its own guard first.
        if (!self)
            co_return QString();
        // Thrown inside the try on purpose of the handlers below: a session record that is refused
        // ends as a failure text, just like a failed request.
        if (!m_operations.applyWhatsappSession(reply))
            throw BackendFormatError("whatsapp_reply_invalid");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        // Something thrown that is no `std::exception` carries no text, and an empty failure would
        // read as success, so a fixed code stands in.
        failure = QStringLiteral("whatsapp_request_failed");
    }
    co_return failure;
}

// The checks run before any state changes, so a rejected number or a missing install ID leaves the
// earlier code and error as they were. `typed` is taken by value because the coroutine may outlive
// the caller's string.
QCoro::Task<bool> WhatsappPairing::requestCode(QString typed)
{
    WorkshopController& w = m_operations.workshop();
    const QString number = internationalPhone(typed).trimmed();
    if (number.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("أدخل رقم واتساب صحيح"), QStringLiteral("Enter a valid WhatsApp number")));
        co_return false;
    }
    // The service would take any digits (a number 23 digits long) and give a code no phone can
    // use: the number must be one of the chosen country's own.
    const CountryRecord& country = whatsappCountry(w.regional()->settings());
    if (!isValidPhoneOfCountry(number, country.code, dialCode())) {
        // U+2066 and U+2069 isolate the dial code as left-to-right text, so that the plus sign
        // stays in front of the digits inside the Arabic sentence.
        const QString dial = QChar(0x2066) + QStringLiteral("+") + dialCode() + QChar(0x2069);
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("هذا ليس رقم هاتف صحيحاً في %1 (%2). تحقق من الرقم أو اختر دولته."),
                         QStringLiteral("This is not a valid phone number of %1 (%2). Check the number or choose its country."))
                        .arg(localizedCountryName(w.settings().regional().appLanguage(), country), dial));
        co_return false;
    }
    if (w.status().installId().trimmed().isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("معرّف التثبيت غير جاهز"), QStringLiteral("Install ID is not ready")));
        co_return false;
    }
    // One request at a time: a second press while one runs would clear the code it brings.
    if (m_operations.m_busy)
        co_return false;
    QPointer<WhatsappPairing> self(this);
    // There is no wait between the busy test and this line, so a second call on the same thread
    // already finds the flag up.
    m_operations.setBusy(true);
    m_operations.setPairingCode(QString());
    m_operations.setWhatsappLastError(QString());
    // Read once before the wait: the country saved after the reply is the one the request named,
    // even if another was chosen meanwhile.
    const QString countryCode = countryIsoCode();
    ordered_json fields = ordered_json::object();
    fields["action"] = "pairing_code";
    fields["phoneNumber"] = number.toStdString();
    fields["countryCode"] = countryCode.toStdString();
    fields["countryDialCode"] = dialCode().toStdString();
    const QString failure = co_await ask(std::move(fields), WhatsappOperations::kDefaultTimeoutMs);
    if (!self)
        co_return false;
    if (!failure.isEmpty()) {
        // Clears again, so that a code which arrived during the wait does not stay on display
        // after a failure.
        m_operations.setPairingCode(QString());
        // `ask` can fail after the post itself succeeded, when the session record is refused.
        // Setting the error here covers that case too.
        m_operations.setWhatsappLastError(failure);
        qDebug().noquote() << QStringLiteral("WhatsApp pairing error: ") + failure;
        w.showSnack(w.tr(QStringLiteral("خطأ واتساب"), QStringLiteral("WhatsApp error")),
                    w.tr(QStringLiteral("تعذر إنشاء رمز الربط. تأكد من تشغيل خدمة واتساب على الخادم."),
                         QStringLiteral("Could not create a pairing code. Make sure the WhatsApp service is running on the server.")));
        m_operations.setBusy(false);
        co_return false;
    }
    // The number typed replaces any number the reply carried; the three rows go in one write,
    // the country first, so that a country taken from the workshop's is now the WhatsApp one.
    m_operations.m_link.noteSession(std::nullopt, number);
    w.saveSettings({w.settingChange(Setting::whatsappCountryCode, countryCode),
                    m_operations.m_link.linkedPhoneChange(number),
                    m_operations.m_link.connectionStatusChange(m_operations.m_link.connectionStatus())},
                   SettingSave(SettingSave::KeepDataVersion));
    // Filled while `ask` applied the reply. It may be empty, which still counts as success: the
    // notice then asks the user to finish linking in WhatsApp instead of showing a code.
    const QString code = m_operations.m_pairingCode;
    // The code is shown, never logged.
    w.showPrivateSnack(w.tr(QStringLiteral("رمز الربط جاهز"), QStringLiteral("Pairing code ready")),
                       code.isEmpty() ? w.tr(QStringLiteral("افتح واتساب وأكمل الربط من الأجهزة المرتبطة."),
                                             QStringLiteral("Open WhatsApp and finish linking from linked devices."))
                                      : w.tr(QStringLiteral("استخدم الرمز %1 في واتساب > الأجهزة المرتبطة."),
                                             QStringLiteral("Use code %1 in WhatsApp > Linked devices."))
                                            .arg(code));
    m_operations.setBusy(false);
    co_return true;
}

bool WhatsappPairing::updateCountrySelection(const QString& code)
{
    // The code of the country record found is stored, not the argument itself; " sa " is looked up
    // as "SA".
    const QString iso = countryFromCode(code.trimmed().toUpper()).code;
    return m_operations.workshop().saveSetting(Setting::whatsappCountryCode, iso, SettingSave(SettingSave::KeepDataVersion));
}

QCoro::Task<void> WhatsappPairing::logout()
{
    // The flag is shared with `requestCode`, so unlinking and asking for a code cannot overlap.
    // The call ends without a notice.
    if (m_operations.m_busy)
        co_return;
    WorkshopController& w = m_operations.workshop();
    QPointer<WhatsappPairing> self(this);
    m_operations.setBusy(true);
    ordered_json fields = ordered_json::object();
    fields["action"] = "logout";
    const QString failure = co_await ask(std::move(fields), WhatsappOperations::kLogoutTimeoutMs);
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        // The pairing code is left alone on this path; only a successful logout clears it.
        m_operations.setWhatsappLastError(failure);
        qDebug().noquote() << QStringLiteral("WhatsApp logout error: ") + failure;
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر فصل واتساب الآن."), QStringLiteral("Could not disconnect WhatsApp now.")));
        m_operations.setBusy(false);
        co_return;
    }
    m_operations.setPairingCode(QString());
    // Writes the status the link holds after `ask` applied the reply, not one chosen here.
    m_operations.m_link.saveConnectionStatus(m_operations.m_link.connectionStatus(), SettingSave(SettingSave::KeepDataVersion));
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("تم فصل جهاز واتساب."), QStringLiteral("WhatsApp device has been disconnected.")), false);
    m_operations.setBusy(false);
}

void WhatsappPairing::copyCode()
{
    if (m_operations.m_pairingCode.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_operations.m_pairingCode);
    WorkshopController& w = m_operations.workshop();
    w.showSnack(w.tr(QStringLiteral("تم النسخ"), QStringLiteral("Copied")),
                w.tr(QStringLiteral("تم نسخ رمز الربط"), QStringLiteral("Pairing code copied")), false);
}
