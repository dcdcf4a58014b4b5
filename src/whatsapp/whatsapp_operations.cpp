/*
 * Sends the workshop's WhatsApp requests to the backend and keeps what the replies say about the
 * session for the screens to show. postWhatsappApi adds the installation and account members to
 * the caller's fields; a status check then hands the reply to applyWhatsappSession, which updates
 * the link, the pairing code, the last error and the sending counts. The coroutines can resume
 * after the object is gone, so they test a QPointer before touching members again. Template edits
 * and chat links involve no reply: they go through the workshop's settings and the URL opener.
 */
#include "whatsapp/whatsapp_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_post.h"
#include "cloud/vendor_client/cloud_session.h"
#include "core/qml_singleton.h"
#include "core/remote_values.h"
#include "core/workshop_controller.h"
#include "platform/url_opener.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_chat_link.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

using nlohmann::ordered_json;

namespace {

// A longer address is left out of the request, not cut to fit.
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
    // A string is taken directly because dump() would put it in quotes; the number 12 still comes
    // out as 12.
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// A whole decimal number read from the member's text; 0 for anything else (12.5 included).
qint64 wholeOf(const ordered_json& object, const char* key)
{
    bool ok = false;
    // The member may be a number or a text, so 7 and " 7 " both give 7. A value too large for 64
    // bits fails the conversion and gives 0 as well.
    const qint64 value = textOf(object, key).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

int intOf(const ordered_json& object, const char* key)
{
    // Clamped before the cast, which would otherwise wrap: 3000000000 becomes 2147483647, not a
    // negative count.
    return int(std::clamp<qint64>(wholeOf(object, key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// No text of a session reply (a state word, a phone, a pairing code, an error line) comes
// near this; a longer one is no status.
constexpr qsizetype kMaxSessionTextChars = 4096;
// What is kept and shown of the service's texts.
constexpr qsizetype kKeptErrorChars = 500;
// The limit for the connection state, the linked phone and the pairing code.
constexpr qsizetype kKeptWordChars = 64;
// The limit for the pause reason.
constexpr qsizetype kKeptReasonChars = 200;

// Whether the member, when present, is a text (or a number) the session may take: not a list
// or an object, no NUL or other control character, within the limit. Names the first that is
// not in `refused`.
bool sessionMemberAcceptable(const ordered_json& object, const char* key, QString& refused)
{
    const auto it = object.find(key);
    // An absent member is acceptable; the caller decides what its absence means.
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
    : QObject(parent), m_workshop(workshop)
{
    // The label is built from the link's state and the app's language, so a change of either one
    // has to make QML read it again.
    connect(&m_link, &WhatsappLink::connectionChanged, this, &WhatsappOperations::whatsappConnectionLabelChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &WhatsappOperations::whatsappConnectionLabelChanged);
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

QString WhatsappOperations::cloudSessionToken() const
{
    // Empty while no cloud session is set; requestBody then leaves the member out instead of
    // sending an empty one.
    return m_cloudSession ? m_cloudSession->cloudSessionToken() : QString();
}

QString WhatsappOperations::cloudAccountEmail() const
{
    return m_cloudSession ? m_cloudSession->cloudAccountEmail() : QString();
}

// Builds the whole request: the fixed members, then those of the account that have a usable value,
// then the caller's fields.
ordered_json WhatsappOperations::requestBody(const ordered_json& fields) const
{
    ordered_json body = ordered_json::object();
    body["service"] = "whatsapp";
    body["installId"] = m_workshop.status().installId().trimmed().toStdString();
    // The cloud session this installation holds, as the WhatsApp service identifies an account.
    if (const QString session = cloudSessionToken().trimmed(); !session.isEmpty())
        body["sessionToken"] = session.toStdString();
    if (const QString email = cloudAccountEmail().trimmed().toLower(); isSendableEmail(email))
        body["accountEmail"] = email.toStdString();
    if (const QString token = m_workshop.plain().trackingApiToken.trimmed(); !token.isEmpty())
        body["token"] = token.toStdString();
    // Written last, so a caller's field replaces a member of the same name set above. Anything but
    // an object adds nothing.
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items())
            body[key] = value;
    }
    return body;
}

// Takes the fields by value so that the coroutine owns them while it waits; a reference could
// outlive the caller's object.
QCoro::Task<ordered_json> WhatsappOperations::postWhatsappApi(ordered_json fields, int timeoutMs)
{
    QPointer<WhatsappOperations> self(this);
    QString failure;
    try {
        ordered_json reply = co_await postBackendAction(kWhatsappClient, buildWhatsappApiUrl(), requestBody(fields), timeoutMs);
        co_return reply;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        // The object may have been destroyed during the wait. The error is noted only if it still
        // exists, but is thrown on either way, so the caller learns of the failure too.
        if (self)
            setWhatsappLastError(failure);
        throw;
    }
}

// False only for a refused session. A reply without a session object is no error: it returns true
// and leaves the state as it was.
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
    // Only the texts are checked here. The counts and times need no check, since wholeOf turns
    // whatever is not a whole number into 0.
    if (!sessionMemberAcceptable(*session, "connection", refused) || !sessionMemberAcceptable(*session, "pairingPhone", refused)
        || !sessionMemberAcceptable(*session, "pairingCode", refused) || !sessionMemberAcceptable(*session, "lastError", refused)
        || (managedUsable && !sessionMemberAcceptable(*managed, "pauseReason", refused))) {
        qWarning().noquote() << QStringLiteral("WhatsApp session refused: its %1 is not a usable text").arg(refused);
        return false;
    }
    // Stays without a value when the reply does not name a state, which keeps "not said" apart
    // from an empty text. The phone below differs: an empty one counts as not said.
    std::optional<QString> connection;
    if (const auto member = session->find("connection"); member != session->end() && !member->is_null())
        connection = cleanedRemoteText(textOf(*session, "connection"), kKeptWordChars);
    std::optional<QString> linkedPhone;
    if (const QString phone = cleanedRemoteText(textOf(*session, "pairingPhone"), kKeptWordChars); !phone.isEmpty())
        linkedPhone = phone;
    m_link.noteSession(connection, linkedPhone);
    // Unlike the two values above, a missing code or error is taken as empty, so a code shown
    // earlier disappears with the first accepted session that no longer carries it.
    setPairingCode(cleanedRemoteText(textOf(*session, "pairingCode"), kKeptWordChars));
    setWhatsappLastError(textOf(*session, "lastError"));

    // Without a managed part the earlier counts stay as they are; they are not reset to zero.
    if (!managedUsable)
        return true;
    ManagedSession next;
    next.messagesSentToday = intOf(*managed, "messagesSentToday");
    next.dailyMessageLimit = intOf(*managed, "dailyMessageLimit");
    next.queuedMessagesCount = intOf(*managed, "queuedMessagesCount");
    next.sendingMessagesCount = intOf(*managed, "sendingMessagesCount");
    // Read as 64 bits, not through intOf: a present-day time in milliseconds is about 1.7 trillion
    // and would be clamped to 2147483647.
    next.nextQueuedMessageAtMs = wholeOf(*managed, "nextQueuedMessageAtMs");
    next.failedMessagesCount = intOf(*managed, "failedMessagesCount");
    // Held to the range 0 to 100, so 140 becomes 100 and -5 becomes 0.
    next.riskScore = std::clamp(intOf(*managed, "riskScore"), 0, 100);
    next.pausedUntilMs = wholeOf(*managed, "pausedUntilMs");
    next.pauseReason = cleanedRemoteText(textOf(*managed, "pauseReason"), kKeptReasonChars);
    next.minimumDelaySeconds = intOf(*managed, "minimumDelaySeconds");
    next.maximumDelaySeconds = intOf(*managed, "maximumDelaySeconds");
    // Repeated status checks often bring the same numbers; the signal goes out only when one of
    // them differs.
    if (next == m_managed)
        return true;
    m_managed = next;
    Q_EMIT managedSessionChanged();
    return true;
}

// Asks the service for the session's state, applies the reply and saves the resulting status.
// Failures end here: they are noted and, with `showFeedback`, shown, but not thrown to the caller.
QCoro::Task<void> WhatsappOperations::refreshWhatsappConnectionStatus(bool showFeedback)
{
    // Returns before the busy flag is set, so this exit has nothing to clear.
    if (m_workshop.status().installId().trimmed().isEmpty())
        co_return;
    QPointer<WhatsappOperations> self(this);
    setBusy(true);
    QString failure;
    ordered_json fields = ordered_json::object();
    fields["action"] = "status";
    try {
        const ordered_json reply = co_await postWhatsappApi(std::move(fields), kStatusTimeoutMs);
        // After destruction there is no busy flag left to clear, so leaving here is complete.
        if (!self)
            co_return;
        // Thrown into the handler below, so that a refused session is reported like a failed
        // request and its status is not saved.
        if (!applyWhatsappSession(reply))
            throw BackendFormatError("whatsapp_reply_invalid");
        // Must follow applyWhatsappSession, which has just given the link the state that is read
        // back and saved here.
        m_link.saveConnectionStatus(m_link.connectionStatus(), SettingSave(SettingSave::KeepDataVersion));
        if (showFeedback) {
            m_workshop.showSnack(QStringLiteral("WhatsApp"), whatsappConnectionLabel(), !m_link.isConnected());
        }
    } catch (const std::exception& e) {
        // Only the local variable is written in the handlers: the exception may arrive after the
        // object is gone, and that is tested below.
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown");
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        // A failed request has already been noted by postWhatsappApi, and the same text again
        // raises no signal. For a refused session this is the first place that notes it.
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
    // The task is not awaited: the call returns while the check goes on, and the outcome arrives
    // through the signals and the notice.
    refreshWhatsappConnectionStatus(true);
}

// Costs no request when the link is already connected. Otherwise it makes one silent check and
// answers with the state the link has afterwards.
QCoro::Task<bool> WhatsappOperations::ensureWhatsappConnected()
{
    if (m_link.isConnected())
        co_return true;
    QPointer<WhatsappOperations> self(this);
    co_await refreshWhatsappConnectionStatus(false);
    // `self` comes first because m_link may no longer exist after the wait.
    co_return self && m_link.isConnected();
}

void WhatsappOperations::setWhatsappLastError(const QString& text)
{
    // The service's words (or a refusal's code) are shown: one line, of a size a line has.
    const QString error = cleanedRemoteText(text, kKeptErrorChars);
    // Compared after cleaning, since that is the form kept; texts that differ only in what the
    // cleaning drops count as the same.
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

// Case and outer spaces do not matter, so " OPEN " reads as connected. An empty or unfamiliar
// state falls through to "Not checked".
QString WhatsappOperations::whatsappConnectionLabel() const
{
    const QString state = m_link.connectionStatus().trimmed().toLower();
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

bool WhatsappOperations::updateWhatsappNotificationsEnabled(bool enabled)
{
    WorkshopController& w = m_workshop;
    // Saved first: if that fails, no check is started and no success notice appears.
    if (!w.saveSetting(Setting::whatsappNotificationsEnabled, enabled))
        return false;
    // Started without waiting, so the notice below confirms the setting and says nothing about the
    // link.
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
    // Only a signal: the page is pushed by whoever listens, and true means that the request was
    // made, not that a page opened.
    Q_EMIT centerPageRequested();
    return true;
}

// --- the workshop's own texts --------------------------------------------------------------------

bool WhatsappOperations::saveWhatsappMessageTemplate(const QString& id, const QString& text)
{
    const QString key = id.trimmed();
    // An unknown id is refused without a notice, before any text is looked at.
    if (!isKnownWhatsappMessageTemplateId(key))
        return false;
    // Windows line ends become plain ones, then the outer white space goes, so a text of blank
    // lines counts as empty below.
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
    // The setting holds the texts of all templates in one map, so the change is made in a copy and
    // the whole map is saved; the other ids keep their entries.
    QVariantMap templates = w.settings().whatsapp().whatsappMessageTemplates();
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
    QVariantMap templates = w.settings().whatsapp().whatsappMessageTemplates();
    // Drops the workshop's own text instead of writing the default into the settings. With no
    // entry for the id the map is unchanged, but the save and the notice still follow.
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

// --- the chat link -------------------------------------------------------------------------------

QUrl WhatsappOperations::whatsappChatLink(const QString& number, const QString& text)
{
    // The leading :: is essential: without it the name would find this member, and the function
    // would call itself endlessly.
    return ::whatsappChatLink(number, text);
}

void WhatsappOperations::contactCustomerWhatsApp(const QString& phone, const QString& message)
{
    WorkshopController& w = m_workshop;
    // Empty when no usable number can be made from the phone; the user is told and no link is
    // built.
    const QString number = customerWhatsappNumber(w, phone);
    if (number.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("رقم الهاتف غير صالح"), QStringLiteral("Invalid phone number")));
        return;
    }
    const QUrl link = whatsappChatLink(number, message.trimmed());
    // A missing opener and one that reports failure lead to the same notice; the first test also
    // keeps the call off a null pointer.
    if (!m_urlOpener || !m_urlOpener->openUrl(link)) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر فتح واتساب"), QStringLiteral("Could not open WhatsApp")));
    }
}
