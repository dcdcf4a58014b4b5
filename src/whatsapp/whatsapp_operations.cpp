#include "whatsapp/whatsapp_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_post.h"
#include "core/countries.h"
#include "core/phone_numbers.h"
#include "core/hourly_check.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/remote_values.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/url_opener.h"
#include "tickets/rules/ticket_rules.h"
#include "whatsapp/customer_status_message.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_chat_link.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <limits>
#include <optional>

using nlohmann::ordered_json;

namespace {

constexpr int kMaxAccountEmailLength = 191;

bool isSendableEmail(const QString& email)
{
    static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return !email.isEmpty() && email.size() <= kMaxAccountEmailLength && form.match(email).hasMatch();
}

// A reply member as text: a text as it is, null or missing as empty, anything else as JSON.
QString textOf(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// A whole decimal number read from the member's text; 0 for anything else (12.5 included).
qint64 wholeOf(const ordered_json& object, const char* key)
{
    bool ok = false;
    const qint64 value = textOf(object, key).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

int intOf(const ordered_json& object, const char* key)
{
    return int(std::clamp<qint64>(wholeOf(object, key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// No text of a session reply (a state word, a phone, a pairing code, an error line) comes
// near this; a longer one is no status.
constexpr qsizetype kMaxSessionTextChars = 4096;
// What is kept and shown of the service's texts.
constexpr qsizetype kKeptErrorChars = 500;
constexpr qsizetype kKeptWordChars = 64;
constexpr qsizetype kKeptReasonChars = 200;

// Whether the member, when present, is a text (or a number) the session may take: not a list
// or an object, no NUL or other control character, within the limit. Names the first that is
// not in `refused`.
bool sessionMemberAcceptable(const ordered_json& object, const char* key, QString& refused)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if ((it->is_string() || it->is_number() || it->is_boolean())
        && isAcceptableRemoteText(textOf(object, key), kMaxSessionTextChars))
        return true;
    refused = QString::fromLatin1(key);
    return false;
}

} // namespace

WhatsappOperations::WhatsappOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop),
      m_followUpCheck(std::make_unique<HourlyCheck>(workshop.timers(), QStringLiteral("WhatsApp follow-up check"),
                                                    [this] { maybeRunWhatsappDeviceFollowUps(); }))
{
    connect(&m_link, &WhatsappLink::connectionChanged, this, &WhatsappOperations::whatsappConnectionLabelChanged);
    connect(&m_workshop, &WorkshopController::appLanguageChanged, this,
            &WhatsappOperations::whatsappConnectionLabelChanged);
    connect(&m_workshop, &WorkshopController::whatsappCountryCodeChanged, this,
            &WhatsappOperations::whatsappCountryChanged);
    connect(&m_workshop, &WorkshopController::countryCodeChanged, this, &WhatsappOperations::whatsappCountryChanged);
}

WhatsappOperations::~WhatsappOperations() = default;

void WhatsappOperations::setQmlInstance(WhatsappOperations* operations)
{
    QmlSingletonSlot<WhatsappOperations>::install(operations);
}

WhatsappOperations* WhatsappOperations::qmlInstance()
{
    return QmlSingletonSlot<WhatsappOperations>::installed();
}

WhatsappOperations* WhatsappOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<WhatsappOperations>::forEngine("WhatsappOps");
}

// --- the service ---------------------------------------------------------------------------------

QString WhatsappOperations::buildWhatsappApiUrl() const
{
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("whatsapp"));
}

ordered_json WhatsappOperations::requestBody(const ordered_json& fields) const
{
    ordered_json body = ordered_json::object();
    body["service"] = "whatsapp";
    body["installId"] = m_workshop.installId().trimmed().toStdString();
    // The cloud session this installation holds, as the WhatsApp service identifies an account.
    if (const QString session = m_cloudIdentity.currentSessionToken().trimmed(); !session.isEmpty())
        body["sessionToken"] = session.toStdString();
    if (const QString email = m_cloudIdentity.currentAccountEmail().trimmed().toLower(); isSendableEmail(email))
        body["accountEmail"] = email.toStdString();
    if (const QString token = m_workshop.plain().trackingApiToken.trimmed(); !token.isEmpty())
        body["token"] = token.toStdString();
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items())
            body[key] = value;
    }
    return body;
}

QCoro::Task<ordered_json> WhatsappOperations::postWhatsappApi(ordered_json fields, int timeoutMs)
{
    QPointer<WhatsappOperations> self(this);
    QString failure;
    try {
        ordered_json reply = co_await postBackendAction(kWhatsappClient, buildWhatsappApiUrl(), requestBody(fields), timeoutMs);
        co_return reply;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        if (self)
            setWhatsappLastError(failure);
        throw;
    }
}

bool WhatsappOperations::applyWhatsappSession(const ordered_json& reply)
{
    if (!reply.is_object())
        return true;
    const auto session = reply.find("session");
    if (session == reply.end() || !session->is_object())
        return true;
    // Checked whole before anything is taken: a refused session changes nothing.
    QString refused;
    const auto managed = reply.find("managedSession");
    const bool managedUsable = managed != reply.end() && managed->is_object();
    if (!sessionMemberAcceptable(*session, "connection", refused) || !sessionMemberAcceptable(*session, "pairingPhone", refused)
        || !sessionMemberAcceptable(*session, "pairingCode", refused) || !sessionMemberAcceptable(*session, "lastError", refused)
        || (managedUsable && !sessionMemberAcceptable(*managed, "pauseReason", refused))) {
        qWarning().noquote() << QStringLiteral("WhatsApp session refused: its %1 is not a usable text").arg(refused);
        return false;
    }
    std::optional<QString> connection;
    if (const auto member = session->find("connection"); member != session->end() && !member->is_null())
        connection = cleanedRemoteText(textOf(*session, "connection"), kKeptWordChars);
    std::optional<QString> linkedPhone;
    if (const QString phone = cleanedRemoteText(textOf(*session, "pairingPhone"), kKeptWordChars); !phone.isEmpty())
        linkedPhone = phone;
    m_link.noteSession(connection, linkedPhone);
    setPairingCode(cleanedRemoteText(textOf(*session, "pairingCode"), kKeptWordChars));
    setWhatsappLastError(textOf(*session, "lastError"));

    if (!managedUsable)
        return true;
    ManagedSession next;
    next.messagesSentToday = intOf(*managed, "messagesSentToday");
    next.dailyMessageLimit = intOf(*managed, "dailyMessageLimit");
    next.queuedMessagesCount = intOf(*managed, "queuedMessagesCount");
    next.sendingMessagesCount = intOf(*managed, "sendingMessagesCount");
    next.nextQueuedMessageAtMs = wholeOf(*managed, "nextQueuedMessageAtMs");
    next.failedMessagesCount = intOf(*managed, "failedMessagesCount");
    next.riskScore = std::clamp(intOf(*managed, "riskScore"), 0, 100);
    next.pausedUntilMs = wholeOf(*managed, "pausedUntilMs");
    next.pauseReason = cleanedRemoteText(textOf(*managed, "pauseReason"), kKeptReasonChars);
    next.minimumDelaySeconds = intOf(*managed, "minimumDelaySeconds");
    next.maximumDelaySeconds = intOf(*managed, "maximumDelaySeconds");
    if (next == m_managed)
        return true;
    m_managed = next;
    Q_EMIT managedSessionChanged();
    return true;
}

QCoro::Task<void> WhatsappOperations::refreshWhatsappConnectionStatus(bool showFeedback)
{
    if (m_workshop.installId().trimmed().isEmpty())
        co_return;
    QPointer<WhatsappOperations> self(this);
    setBusy(true);
    QString failure;
    ordered_json fields = ordered_json::object();
    fields["action"] = "status";
    try {
        const ordered_json reply = co_await postWhatsappApi(std::move(fields), kStatusTimeoutMs);
        if (!self)
            co_return;
        if (!applyWhatsappSession(reply))
            throw BackendFormatError("whatsapp_reply_invalid");
        m_workshop.saveSetting(Setting::whatsappConnectionStatus, m_workshop.whatsappConnectionStatus(),
                               SettingSave(SettingSave::KeepDataVersion));
        if (showFeedback) {
            m_workshop.showSnack(QStringLiteral("WhatsApp"), whatsappConnectionLabel(), !m_link.isConnected());
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown");
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        setWhatsappLastError(failure);
        if (showFeedback)
            m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 m_workshop.tr(QStringLiteral("تعذر التحقق من اتصال واتساب حالياً."),
                                               QStringLiteral("Could not check WhatsApp connection right now.")));
        qDebug().noquote() << "WhatsApp status error: " + failure;
    }
    setBusy(false);
}

void WhatsappOperations::checkWhatsappConnection()
{
    refreshWhatsappConnectionStatus(true);
}

QCoro::Task<bool> WhatsappOperations::ensureWhatsappConnected()
{
    if (m_link.isConnected())
        co_return true;
    QPointer<WhatsappOperations> self(this);
    co_await refreshWhatsappConnectionStatus(false);
    co_return self && m_link.isConnected();
}

void WhatsappOperations::setWhatsappLastError(const QString& text)
{
    // The service's words (or a refusal's code) are shown: one line, of a size a line has.
    const QString error = cleanedRemoteText(text, kKeptErrorChars);
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT whatsappLastErrorChanged();
}

void WhatsappOperations::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT isWhatsappBusyChanged();
}

void WhatsappOperations::setPairingCode(const QString& code)
{
    if (code == m_pairingCode)
        return;
    m_pairingCode = code;
    Q_EMIT whatsappPairingCodeChanged();
}

QString WhatsappOperations::whatsappConnectionLabel() const
{
    const QString state = m_workshop.whatsappConnectionStatus().trimmed().toLower();
    const WorkshopController& w = m_workshop;
    if (state == u"open")
        return w.tr(QStringLiteral("متصل"), QStringLiteral("Connected"));
    if (state == u"connecting")
        return w.tr(QStringLiteral("جارٍ الاتصال"), QStringLiteral("Connecting"));
    if (state == u"reconnecting")
        return w.tr(QStringLiteral("جارٍ إعادة الاتصال"), QStringLiteral("Reconnecting"));
    if (state == u"logged_out")
        return w.tr(QStringLiteral("تم تسجيل الخروج"), QStringLiteral("Logged out"));
    if (state == u"error")
        return w.tr(QStringLiteral("خطأ في الاتصال"), QStringLiteral("Connection error"));
    return w.tr(QStringLiteral("لم يتم الفحص"), QStringLiteral("Not checked"));
}

// --- linking -------------------------------------------------------------------------------------

QString WhatsappOperations::whatsappCountryIsoCode() const
{
    return whatsappCountry(m_workshop.regionalSettings()).code;
}

QString WhatsappOperations::whatsappCountryFlag() const
{
    return whatsappCountry(m_workshop.regionalSettings()).flag;
}

QString WhatsappOperations::whatsappDialCode() const
{
    QString digits;
    for (const QChar c : whatsappCountry(m_workshop.regionalSettings()).callingCode) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString WhatsappOperations::defaultWhatsappPairingPhone() const
{
    const QString linked = m_workshop.whatsappLinkedPhone().trimmed();
    return linked.isEmpty() ? m_workshop.workshopPhone().trimmed() : linked;
}

QString WhatsappOperations::whatsappPairingPhone(const QString& typed) const
{
    QString digits;
    for (const QChar c : phoneForInternationalWithDial(typed, whatsappDialCode())) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QCoro::Task<bool> WhatsappOperations::requestWhatsappPairingCode(QString typed)
{
    WorkshopController& w = m_workshop;
    const QString number = whatsappPairingPhone(typed).trimmed();
    if (number.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("أدخل رقم واتساب صحيح"), QStringLiteral("Enter a valid WhatsApp number")));
        co_return false;
    }
    // The service would take any digits (a number 23 digits long) and give a code no phone can
    // use: the number must be one of the chosen country's own.
    const CountryRecord& country = whatsappCountry(w.regionalSettings());
    if (!isValidPhoneOfCountry(number, country.code, whatsappDialCode())) {
        const QString dial = QChar(0x2066) + QStringLiteral("+") + whatsappDialCode() + QChar(0x2069);
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("هذا ليس رقم هاتف صحيحاً في %1 (%2). تحقق من الرقم أو اختر دولته."),
                         QStringLiteral("This is not a valid phone number of %1 (%2). Check the number or choose its country."))
                        .arg(localizedCountryName(w.appLanguage(), country), dial));
        co_return false;
    }
    if (w.installId().trimmed().isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("معرّف التثبيت غير جاهز"), QStringLiteral("Install ID is not ready")));
        co_return false;
    }
    // One request at a time: a second press while one runs would clear the code it brings.
    if (m_busy)
        co_return false;
    QPointer<WhatsappOperations> self(this);
    setBusy(true);
    setPairingCode(QString());
    setWhatsappLastError(QString());
    const QString countryCode = whatsappCountryIsoCode();
    ordered_json fields = ordered_json::object();
    fields["action"] = "pairing_code";
    fields["phoneNumber"] = number.toStdString();
    fields["countryCode"] = countryCode.toStdString();
    fields["countryDialCode"] = whatsappDialCode().toStdString();
    QString failure;
    try {
        const ordered_json reply = co_await postWhatsappApi(std::move(fields));
        if (!self)
            co_return false;
        if (!applyWhatsappSession(reply))
            throw BackendFormatError("whatsapp_reply_invalid");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("whatsapp_request_failed");
    }
    if (!self)
        co_return false;
    if (!failure.isEmpty()) {
        setPairingCode(QString());
        setWhatsappLastError(failure);
        qDebug().noquote() << QStringLiteral("WhatsApp pairing error: ") + failure;
        w.showSnack(w.tr(QStringLiteral("خطأ واتساب"), QStringLiteral("WhatsApp error")),
                    w.tr(QStringLiteral("تعذر إنشاء رمز الربط. تأكد من تشغيل خدمة واتساب على الخادم."),
                         QStringLiteral("Could not create a pairing code. Make sure the WhatsApp service is running on the server.")));
        setBusy(false);
        co_return false;
    }
    // The number typed replaces any number the reply carried; the three rows go in one write,
    // the country first, so that a country taken from the workshop's is now the WhatsApp one.
    m_link.noteSession(std::nullopt, number);
    w.saveSettings({w.settingChange(Setting::whatsappCountryCode, countryCode),
                    w.settingChange(Setting::whatsappLinkedPhone, number),
                    w.settingChange(Setting::whatsappConnectionStatus, w.whatsappConnectionStatus())},
                   SettingSave(SettingSave::KeepDataVersion));
    const QString code = m_pairingCode;
    // The code is shown, never logged.
    w.showPrivateSnack(w.tr(QStringLiteral("رمز الربط جاهز"), QStringLiteral("Pairing code ready")),
                       code.isEmpty() ? w.tr(QStringLiteral("افتح واتساب وأكمل الربط من الأجهزة المرتبطة."),
                                             QStringLiteral("Open WhatsApp and finish linking from linked devices."))
                                      : w.tr(QStringLiteral("استخدم الرمز %1 في واتساب > الأجهزة المرتبطة."),
                                             QStringLiteral("Use code %1 in WhatsApp > Linked devices."))
                                            .arg(code));
    setBusy(false);
    co_return true;
}

bool WhatsappOperations::updateWhatsappCountrySelection(const QString& code)
{
    const QString iso = countryFromCode(code.trimmed().toUpper()).code;
    return m_workshop.saveSetting(Setting::whatsappCountryCode, iso, SettingSave(SettingSave::KeepDataVersion));
}

QCoro::Task<void> WhatsappOperations::logoutWhatsappSession()
{
    if (m_busy)
        co_return;
    WorkshopController& w = m_workshop;
    QPointer<WhatsappOperations> self(this);
    setBusy(true);
    ordered_json fields = ordered_json::object();
    fields["action"] = "logout";
    QString failure;
    try {
        const ordered_json reply = co_await postWhatsappApi(std::move(fields), kLogoutTimeoutMs);
        if (!self)
            co_return;
        if (!applyWhatsappSession(reply))
            throw BackendFormatError("whatsapp_reply_invalid");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("whatsapp_request_failed");
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        setWhatsappLastError(failure);
        qDebug().noquote() << QStringLiteral("WhatsApp logout error: ") + failure;
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر فصل واتساب الآن."), QStringLiteral("Could not disconnect WhatsApp now.")));
        setBusy(false);
        co_return;
    }
    setPairingCode(QString());
    w.saveSetting(Setting::whatsappConnectionStatus, w.whatsappConnectionStatus(), SettingSave(SettingSave::KeepDataVersion));
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("تم فصل جهاز واتساب."), QStringLiteral("WhatsApp device has been disconnected.")), false);
    setBusy(false);
}

bool WhatsappOperations::updateWhatsappNotificationsEnabled(bool enabled)
{
    WorkshopController& w = m_workshop;
    if (!w.saveSetting(Setting::whatsappNotificationsEnabled, enabled))
        return false;
    if (enabled)
        refreshWhatsappConnectionStatus(false);
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                enabled ? w.tr(QStringLiteral("تم تفعيل إشعارات واتساب لتغييرات حالة الجهاز."),
                               QStringLiteral("WhatsApp notifications enabled for device status changes."))
                        : w.tr(QStringLiteral("تم إيقاف إشعارات واتساب التلقائية."),
                               QStringLiteral("Automatic WhatsApp notifications disabled.")),
                false);
    return true;
}

bool WhatsappOperations::openWhatsAppCenter()
{
    Q_EMIT centerPageRequested();
    return true;
}

void WhatsappOperations::copyWhatsappPairingCode()
{
    if (m_pairingCode.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_pairingCode);
    WorkshopController& w = m_workshop;
    w.showSnack(w.tr(QStringLiteral("تم النسخ"), QStringLiteral("Copied")),
                w.tr(QStringLiteral("تم نسخ رمز الربط"), QStringLiteral("Pairing code copied")), false);
}

// --- the workshop's own texts --------------------------------------------------------------------

bool WhatsappOperations::saveWhatsappMessageTemplate(const QString& id, const QString& text)
{
    const QString key = id.trimmed();
    if (!isKnownWhatsappMessageTemplateId(key))
        return false;
    const QString cleaned = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    WorkshopController& w = m_workshop;
    if (cleaned.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                    w.tr(QStringLiteral("لا يمكن حفظ قالب فارغ."), QStringLiteral("An empty template cannot be saved.")));
        return false;
    }
    // A placeholder no sender fills reaches the customer raw ("{pickupCode}").
    const QString problem = whatsappTemplatePlaceholderProblem(w, key, cleaned);
    if (!problem.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), problem);
        return false;
    }
    QVariantMap templates = w.whatsappMessageTemplates();
    templates.insert(key, cleaned);
    if (!w.saveSetting(Setting::whatsappMessageTemplates, templates, SettingSave(SettingSave::BumpAlways)))
        return false;
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("تم حفظ قالب رسالة واتساب."), QStringLiteral("WhatsApp message template saved.")),
                false);
    return true;
}

bool WhatsappOperations::restoreDefaultWhatsappMessageTemplate(const QString& id)
{
    const QString key = id.trimmed();
    if (!isKnownWhatsappMessageTemplateId(key))
        return false;
    WorkshopController& w = m_workshop;
    QVariantMap templates = w.whatsappMessageTemplates();
    templates.remove(key);
    if (!w.saveSetting(Setting::whatsappMessageTemplates, templates, SettingSave(SettingSave::BumpAlways)))
        return false;
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("تمت استعادة القالب الافتراضي."), QStringLiteral("Default template restored.")), false);
    return true;
}

QString WhatsappOperations::whatsappTemplateVariableDescription(const QString& name) const
{
    return ::whatsappTemplateVariableDescription(m_workshop, name);
}

// --- follow-ups after delivery -------------------------------------------------------------------

std::vector<DeviceModel> WhatsappOperations::whatsappDeviceFollowUpCandidates(qint64 nowMs, size_t limit) const
{
    const WorkshopController& w = m_workshop;
    const qint64 days = std::clamp(w.whatsappDeviceFollowUpDelayDays(), 1, 365);
    const qint64 cutoff = nowMs - days * kDayMs;
    const QStringList& sent = w.whatsappDeviceFollowUpSentTickets();
    const QSet<QString> remembered(sent.cbegin(), sent.cend());
    // A large workshop has tens of thousands of delivered tickets past the delay: they are
    // ranked by their times and places, and only those that will be sent are copied.
    const auto& devices = w.devices();
    std::vector<std::pair<qint64, size_t>> ranked;
    for (size_t i = 0; i < devices.size(); ++i) {
        const DeviceModel& d = devices[i];
        if (d.status != 3 || d.updatedAt <= 0 || d.updatedAt > cutoff)
            continue;
        const QString id = d.ticketId.trimmed();
        if (id.isEmpty() || remembered.contains(id))
            continue;
        // A phone that gives no WhatsApp number could never be sent: it must not take a place.
        if (customerWhatsappNumber(w, d.customerPhone.trimmed()).isEmpty())
            continue;
        ranked.emplace_back(d.updatedAt, i);
    }
    // Oldest first; equal times keep the list's order.
    const size_t kept = std::min(limit, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(kept), ranked.end());
    std::vector<DeviceModel> candidates;
    candidates.reserve(kept);
    for (size_t k = 0; k < kept; ++k)
        candidates.push_back(devices[ranked[k].second]);
    return candidates;
}

QCoro::Task<void> WhatsappOperations::maybeRunWhatsappDeviceFollowUps()
{
    // The timer, the switch and the delay all start runs; one already sending has taken its
    // tickets, so a second one now could message them twice.
    if (m_followUpRunning)
        co_return;
    m_followUpRunning = true;
    QPointer<WhatsappOperations> self(this);
    try {
        co_await runFollowUps();
    } catch (const std::exception& e) {
        qWarning().noquote() << "WhatsApp device follow-up run failed:" << e.what();
    }
    if (self)
        m_followUpRunning = false;
}

QCoro::Task<void> WhatsappOperations::runFollowUps()
{
    if (!m_workshop.whatsappDeviceFollowUpEnabled() || m_workshop.installId().trimmed().isEmpty())
        co_return;
    std::vector<DeviceModel> candidates = whatsappDeviceFollowUpCandidates(Clock::instance().nowMs(), kFollowUpsPerRun);
    if (candidates.empty())
        co_return;
    QPointer<WhatsappOperations> self(this);
    if (!co_await ensureWhatsappConnected())
        co_return;
    if (candidates.size() > std::size_t(kFollowUpsPerRun))
        candidates.resize(kFollowUpsPerRun);
    int sent = 0;
    for (const DeviceModel& device : candidates) {
        try {
            const bool accepted = co_await sendWhatsappDeviceFollowUp(device);
            if (!self)
                co_return;
            if (accepted)
                ++sent;
        } catch (const std::exception& e) {
            if (!self)
                co_return;
            setWhatsappLastError(QString::fromUtf8(e.what()));
            qDebug().noquote() << QStringLiteral("WhatsApp device follow-up error: ") + QString::fromUtf8(e.what());
        }
    }
    if (sent == 0)
        co_return;
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("متابعة واتساب"), QStringLiteral("WhatsApp follow-up")),
                         m_workshop.tr(QStringLiteral("تمت جدولة %1 رسالة متابعة."),
                                       QStringLiteral("%1 follow-up message(s) were queued."))
                             .arg(sent),
                         false);
}

QCoro::Task<bool> WhatsappOperations::sendWhatsappDeviceFollowUp(DeviceModel device)
{
    const QString id = device.ticketId.trimmed();
    WorkshopController& w = m_workshop;
    if (id.isEmpty() || w.installId().trimmed().isEmpty())
        co_return false;
    const QString phone = customerWhatsappNumber(w, device.customerPhone);
    if (phone.isEmpty())
        co_return false;
    StatusNotification n = ticketStatusNotification(w, device, phone, QStringLiteral("device_follow_up"),
                                                    buildDeviceFollowUpWhatsAppMessage(device));
    n.priority = kFollowUpPriority;
    QPointer<WhatsappOperations> self(this);
    const ordered_json reply = co_await postWhatsappApi(statusNotificationBody(w, n), kQueuedNotificationTimeoutMs);
    if (!self)
        co_return false;
    applyWhatsappSession(reply);
    if (!markWhatsappDeviceFollowUpSent(id))
        throw std::runtime_error("whatsapp_follow_up_not_remembered");
    co_return true;
}

bool WhatsappOperations::markWhatsappDeviceFollowUpSent(const QString& ticketId)
{
    const QString id = ticketId.trimmed();
    if (id.isEmpty())
        return true;
    QStringList sent = m_workshop.whatsappDeviceFollowUpSentTickets();
    if (sent.contains(id))
        return true;
    sent.append(id);
    // The remembered set is synced with the other installations, so it carries the data version
    // in its own commit: a set kept without it would let a restore or another installation
    // message the same customer again.
    try {
        SettingChange change = m_workshop.settingChange(Setting::whatsappDeviceFollowUpSentTickets, sent);
        OperationSupport::VersionedWrite::run(m_workshop, Clock::instance().nowMs(), "the WhatsApp follow-ups sent",
                                              [&] { m_workshop.db().saveSetting(change.key, change.text()); });
        change.apply();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The WhatsApp follow-ups sent could not be stored:" << e.what();
        return false;
    }
    return true;
}

QString WhatsappOperations::buildDeviceFollowUpWhatsAppMessage(const DeviceModel& device) const
{
    const WorkshopController& w = m_workshop;
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), customerWhatsappName(w, device.customerName)},
        {QStringLiteral("deviceName"), customerWhatsappDeviceName(w, device.deviceModel)},
        {QStringLiteral("ticketId"), device.ticketId.trimmed()},
        {QStringLiteral("deliveredAt"), w.formatDateTimeFromMillis(device.updatedAt)},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("device_follow_up"), values);
}

bool WhatsappOperations::updateWhatsappDeviceFollowUpEnabled(bool enabled)
{
    WorkshopController& w = m_workshop;
    // The switch travels with the other installations' next pass: it is a change of data.
    if (!w.saveSetting(Setting::whatsappDeviceFollowUpEnabled, enabled, SettingSave(SettingSave::BumpAlways)))
        return false;
    refreshWhatsappDeviceFollowUpLifecycle();
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                enabled ? w.tr(QStringLiteral("تم تفعيل رسائل المتابعة بعد التسليم."),
                               QStringLiteral("Post-delivery follow-up messages enabled."))
                        : w.tr(QStringLiteral("تم إيقاف رسائل المتابعة بعد التسليم."),
                               QStringLiteral("Post-delivery follow-up messages disabled.")),
                false);
    return true;
}

bool WhatsappOperations::updateWhatsappDeviceFollowUpDelayDays(int days)
{
    WorkshopController& w = m_workshop;
    const int d = std::clamp(days, 1, 365);
    if (!w.saveSetting(Setting::whatsappDeviceFollowUpDelayDays, d, SettingSave(SettingSave::BumpAlways)))
        return false;
    if (w.whatsappDeviceFollowUpEnabled())
        refreshWhatsappDeviceFollowUpLifecycle();
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("سيتم إرسال الرسائل بعد %1 يوم من التسليم."),
                     QStringLiteral("Messages will be sent %1 day(s) after delivery."))
                    .arg(d),
                false);
    return true;
}

void WhatsappOperations::refreshWhatsappDeviceFollowUpLifecycle()
{
    m_followUpCheck->refresh(m_workshop.whatsappDeviceFollowUpEnabled());
}

void WhatsappOperations::closeWhatsappDeviceFollowUps()
{
    m_followUpCheck->close();
}

bool WhatsappOperations::isFollowUpTimerRunning() const
{
    return m_followUpCheck->isActive();
}

// --- the chat link -------------------------------------------------------------------------------

QUrl WhatsappOperations::whatsappChatLink(const QString& number, const QString& text)
{
    return ::whatsappChatLink(number, text);
}

void WhatsappOperations::contactCustomerWhatsApp(const QString& phone, const QString& message)
{
    WorkshopController& w = m_workshop;
    const QString number = customerWhatsappNumber(w, phone);
    if (number.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("رقم الهاتف غير صالح"), QStringLiteral("Invalid phone number")));
        return;
    }
    const QUrl link = whatsappChatLink(number, message.trimmed());
    if (!m_urlOpener || !m_urlOpener->openUrl(link)) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر فتح واتساب"), QStringLiteral("Could not open WhatsApp")));
    }
}
