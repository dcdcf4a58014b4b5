/*
 * Handles the privacy policy consent, the startup hint, and the two ways out to the browser: the
 * policy page and a support chat with a prepared message. Addresses and the support number come
 * from build macros, which the environment may replace, and are read once at construction. Consent
 * and hint are stored as times in the workshop's settings, whose change signals are passed on from
 * here. Opening a link runs a chain of checks, and the first one that fails shows its own message
 * and returns false.
 */
#include "settings/support_operations.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/address_rules.h"
#include "platform/clock.h"
#include "platform/url_opener.h"

#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QHostAddress>

#ifndef KORVANTA_PRIVACY_POLICY_URL
// The defaults in this block apply only where the build defines no value of its own.
#define KORVANTA_PRIVACY_POLICY_URL "https://korvanta.app/privacy/"
#endif
#ifndef KORVANTA_PRIVACY_POLICY_PLACEHOLDER
#define KORVANTA_PRIVACY_POLICY_PLACEHOLDER "privacy-policy.example.com"
#endif
#ifndef KORVANTA_SUPPORT_WHATSAPP_NUMBER
#define KORVANTA_SUPPORT_WHATSAPP_NUMBER ""
#endif
#ifndef KORVANTA_SUPPORT_CHAT_HOST
// A host alone, without a scheme: defaultSupportChatBase puts https in front of it.
#define KORVANTA_SUPPORT_CHAT_HOST "wa.me"
#endif

namespace {

QString environmentOr(const char* name, const QString& fallback)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString key = QString::fromLatin1(name);
    // Asks whether the variable exists, not whether it has text, so one that is set but empty
    // still replaces the fallback.
    return environment.contains(key) ? environment.value(key) : fallback;
}

// A page opened in the browser (with the workshop's words in a chat link): the environment
// may move it only as the build's rule allows.
QString environmentAddressOr(const char* name, const QString& fallback)
{
    return AddressRules::environmentAddress(name).value_or(fallback);
}

// A chat link leaves the computer with the workshop's words in it: https, or plain http only
// to this computer (the stand-in).
bool isUsableChatBase(const QUrl& base)
{
    // The host is required as well, because a URL without one can still be valid.
    if (!base.isValid() || base.host().isEmpty())
        return false;
    const QString scheme = base.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QHostAddress address(base.host());
    // The name localhost is compared as text since QHostAddress parses only numeric addresses. Any
    // other name gives a null address and is refused over http, as is a numeric address that isn't
    // loopback.
    return base.host().compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

} // namespace

SupportOperations::SupportOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent),
      m_workshop(workshop),
      m_privacyUrl(defaultPrivacyPolicyUrl()),
      m_supportNumber(defaultSupportWhatsAppNumber()),
      m_chatBase(defaultSupportChatBase())
{
    // Consent is derived from this setting, so its change signal is passed on as privacyChanged.
    // acceptPrivacyPolicy therefore emits nothing itself.
    connect(&workshop.settings().startup(), &StartupSettingsGroup::privacyPolicyAcceptedAtMsChanged, this,
            &SupportOperations::privacyChanged);
    // The texts are built in the current language at each call, so views have to read them again
    // when it changes.
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &SupportOperations::textsChanged);
}

SupportOperations::~SupportOperations() = default;

void SupportOperations::setQmlInstance(SupportOperations* operations)
{
    QmlSingletonSlot<SupportOperations>::install(operations);
}

SupportOperations* SupportOperations::qmlInstance()
{
    return QmlSingletonSlot<SupportOperations>::installed();
}

SupportOperations* SupportOperations::create(QQmlEngine*, QJSEngine*)
{
    // Qt calls this factory to get the QML singleton. It goes through the same slot that
    // setQmlInstance fills, and the engine arguments aren't needed.
    return QmlSingletonSlot<SupportOperations>::forEngine("SupportOps");
}

QString SupportOperations::defaultPrivacyPolicyUrl()
{
    return environmentAddressOr("KORVANTA_PRIVACY_POLICY_URL", QStringLiteral(KORVANTA_PRIVACY_POLICY_URL));
}

QString SupportOperations::privacyPolicyPlaceholderMarker()
{
    return QStringLiteral(KORVANTA_PRIVACY_POLICY_PLACEHOLDER);
}

QString SupportOperations::defaultSupportWhatsAppNumber()
{
    return environmentOr("KORVANTA_SUPPORT_WHATSAPP_NUMBER", QStringLiteral(KORVANTA_SUPPORT_WHATSAPP_NUMBER));
}

QString SupportOperations::defaultSupportChatBase()
{
    return environmentAddressOr("KORVANTA_SUPPORT_CHAT_URL", QStringLiteral("https://" KORVANTA_SUPPORT_CHAT_HOST));
}

void SupportOperations::setPrivacyPolicyUrl(const QString& url)
{
    if (url == m_privacyUrl)
        return;
    m_privacyUrl = url;
    Q_EMIT privacyChanged();
}

QString SupportOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

bool SupportOperations::hasAcceptedPrivacyPolicy() const
{
    // The acceptance time doubles as the flag: 0 means not yet accepted.
    return m_workshop.settings().startup().privacyPolicyAcceptedAtMs() > 0;
}

bool SupportOperations::hasConfiguredPrivacyPolicyUrl() const
{
    // The marker may stand anywhere in the address. An empty address passes this test and is
    // refused later, as invalid, by openPrivacyPolicyLink.
    return !m_privacyUrl.contains(privacyPolicyPlaceholderMarker());
}

QStringList SupportOperations::privacyPolicyPoints() const
{
    return {
        tr(QStringLiteral("نجمع فقط بيانات العمل التي تدخلها بنفسك داخل التطبيق (الأجهزة، العملاء، الدفعات، وإعدادات الورشة)."),
           QStringLiteral("We only process business data that you enter in the app (devices, customers, payments, and "
                          "workshop settings).")),
        tr(QStringLiteral("البيانات تُخزَّن محلياً على جهازك داخل قاعدة بيانات محلية."),
           QStringLiteral("Data is stored locally on your device in a local database.")),
        tr(QStringLiteral("في حال فعّلت المزامنة السحابية، سيتم حفظ نسخة آمنة على خوادم كورفانتا rez، ويستخدم تسجيل الدخول عبر Google للمصادقة فقط."),
           QStringLiteral("If cloud sync is enabled, a secure copy is stored on Korvanta Ruzo servers, and Google sign-in "
                          "is used only for authentication.")),
        tr(QStringLiteral("تستخدم الصلاحيات مثل الكاميرا وجهات الاتصال والبلوتوث فقط عند طلب ميزة مرتبطة بها، مثل المسح، اختيار رقم عميل، أو الطباعة."),
           QStringLiteral("Permissions such as camera, contacts, and Bluetooth are used only when you request related "
                          "features such as scanning, picking a customer number, or printing.")),
        tr(QStringLiteral("ميزات التتبع، الدفع، الواتساب، الذكاء الاصطناعي، والمزامنة قد ترسل بيانات محدودة إلى الخدمات اللازمة لتشغيلها."),
           QStringLiteral("Tracking, payment, WhatsApp, AI, and sync features may send limited data to the services "
                          "required to operate them.")),
        tr(QStringLiteral("لا نقوم ببيع البيانات أو مشاركتها مع أطراف خارجية لأغراض تسويقية."),
           QStringLiteral("We do not sell your data or share it with third parties for marketing.")),
        tr(QStringLiteral("باستمرار استخدام التطبيق فإنك توافق على هذه السياسة."),
           QStringLiteral("By continuing to use the app, you agree to this policy.")),
    };
}

bool SupportOperations::acceptPrivacyPolicy()
{
    // Accepting again succeeds without a new time or a second message, so the first acceptance
    // time stands.
    if (m_workshop.settings().startup().privacyPolicyAcceptedAtMs() >= 1)
        return true;
    // Written first: the gate moves on only once the answer is kept.
    if (!m_workshop.saveSetting(Setting::privacyPolicyAcceptedAtMs, Clock::instance().nowMs(),
                                {SettingSave::KeepDataVersion}))
        return false;
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تمت الموافقة على سياسة الخصوصية"),
                            QStringLiteral("Privacy policy accepted successfully")),
                         false);
    return true;
}

bool SupportOperations::markStartupHintSeen()
{
    // As with the consent, the first time is kept and a repeated call only reports success. Here
    // no message is shown.
    if (m_workshop.settings().startup().startupHintShownAtMs() >= 1)
        return true;
    return m_workshop.saveSetting(Setting::startupHintShownAtMs, Clock::instance().nowMs(),
                                  {SettingSave::KeepDataVersion});
}

bool SupportOperations::openPrivacyPolicyLink()
{
    if (!hasConfiguredPrivacyPolicyUrl()) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("حدّث رابط سياسة الخصوصية داخل الكود أولاً"),
                                QStringLiteral("Update the privacy policy URL in code first")));
        return false;
    }
    // Strict mode makes a malformed address invalid where the default mode would try to repair it.
    // The blanks around it are trimmed first so that they alone don't cause a refusal.
    const QUrl url(m_privacyUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web addresses go on to the opener; a file path or another scheme ends here with the
    // same message as a malformed address.
    if (!url.isValid() || (scheme != u"https" && scheme != u"http")) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("رابط سياسة الخصوصية غير صالح"), QStringLiteral("Privacy policy URL is invalid")));
        return false;
    }
    // A missing opener is treated like one that fails, so the user gets a message in both cases.
    if (!m_urlOpener || !m_urlOpener->openUrl(url)) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر فتح رابط سياسة الخصوصية"),
                                QStringLiteral("Could not open privacy policy URL")));
        return false;
    }
    return true;
}

// Reduces a written number to the bare digits a chat link needs, or to an empty string if it can't
// be one. "00 1234-56789" is kept as "00123456789", loses its 00 and gives "123456789"; "+1234567"
// leaves seven digits and gives nothing. A single leading 0 stays, and no country code is added,
// so the number has to be configured in international form.
QString SupportOperations::normalizeSupportWhatsAppPhone(const QString& number)
{
    QString kept;
    for (const QChar c : number.trimmed())
        if ((c >= u'0' && c <= u'9') || c == u'+')
            kept.append(c);
    if (kept.isEmpty())
        return {};
    // At most one international prefix is removed, either the plus or the 00.
    if (kept.startsWith(u'+'))
        kept.remove(0, 1);
    else if (kept.startsWith(QStringLiteral("00")))
        kept.remove(0, 2);
    // A plus further inside the number is still there at this point and has to go too.
    kept.remove(QLatin1Char('+'));
    return kept.size() >= 8 ? kept : QString();
}

QString SupportOperations::encodeUriComponent(const QString& text)
{
    // Leaves the same characters unescaped as JavaScript's encodeURIComponent. The rest is escaped
    // byte by byte in UTF-8: "a&b" becomes "a%26b", so a message can't begin a second query
    // parameter, and a line break becomes "%0A".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()"));
}

QUrl SupportOperations::supportChatUrl(const QString& base, const QString& digits, const QString& text)
{
    QString root = base.trimmed();
    // Slashes at the end are removed so that exactly one stands before the digits. The base must
    // not carry a query of its own, since the digits are appended as a path.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return QUrl(root + QLatin1Char('/') + digits + QStringLiteral("?text=") + encodeUriComponent(text), QUrl::StrictMode);
}

QString SupportOperations::defaultSupportMessage() const
{
    return tr(QStringLiteral("مرحباً، أحتاج مساعدة من دعم تطبيق كورفانتا.\nمعرّف الجهاز: "),
              QStringLiteral("Hello, I need help from Korvanta support.\nDevice ID: "))
           + m_workshop.status().installId();
}

bool SupportOperations::contactSupportWhatsApp(const QString& message)
{
    const QString number = m_supportNumber.trimmed();
    // A number that isn't set and one that can't be used get different messages, so this test
    // comes before the normalising, which returns an empty string for both.
    if (number.isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("رقم دعم التطبيق غير مهيأ في الكود"),
                                QStringLiteral("App support number is not configured in code")));
        return false;
    }
    const QString digits = normalizeSupportWhatsAppPhone(number);
    if (digits.isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("رقم دعم واتساب غير صالح"), QStringLiteral("Invalid support WhatsApp number")));
        return false;
    }
    // A message of blanks alone counts as none and is replaced by the default text.
    const QString text = message.trimmed().isEmpty() ? defaultSupportMessage() : message.trimmed();
    const QUrl link = supportChatUrl(m_chatBase, digits, text);
    // The check gets the finished link and not just the base, so a parsing error anywhere in it is
    // caught too. The order matters: openUrl is reached only after the link has passed and an
    // opener is known to exist.
    if (!isUsableChatBase(link) || !m_urlOpener || !m_urlOpener->openUrl(link)) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر فتح واتساب"), QStringLiteral("Could not open WhatsApp")));
        return false;
    }
    return true;
}
