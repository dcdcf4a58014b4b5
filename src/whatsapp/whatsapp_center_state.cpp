/*
 * Drives the linking view: it passes the user's commands to the WhatsApp operations and works out
 * the displayed texts from their current state at each read. The operations must be set before
 * start() or a command has an effect; without them the readings fall back to empty, false or
 * English. Changes in the operations, the link, the pairing country and two settings all end in
 * the one changed() signal, which also refreshes the summary and the next-action card. Results of
 * requests come back by that route rather than as return values. What is kept here is the phone
 * field, the section, the pane flag and the poll timer.
 */
#include "whatsapp/whatsapp_center_state.h"

#include "core/fire_and_log.h"
#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "whatsapp/whatsapp_display.h"
#include "whatsapp/whatsapp_operations.h"

// The two child objects compute from this one and have no change source of their own, so their
// signals are chained to this object's.
WhatsappCenterState::WhatsappCenterState(QObject* parent) : QObject(parent)
{
    connect(this, &WhatsappCenterState::changed, &m_summary, &WhatsappCenterSummary::changed);
    connect(this, &WhatsappCenterState::changed, &m_nextAction, &WhatsappNextAction::changed);
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the complete
// type to delete it.
WhatsappCenterState::~WhatsappCenterState() = default;

void WhatsappCenterState::setOperations(WhatsappOperations* operations)
{
    if (operations == m_operations)
        return;
    // Without this, a replaced operations object would go on refreshing the view for a state it no
    // longer shows.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_operations = operations;
    if (m_operations) {
        WhatsappOperations* ops = m_operations;
        WorkshopController* w = &ops->workshop();
        // Having this object as the context ends the connections when it is destroyed, so the
        // captured pointer is not used after that.
        const auto relay = [this] { Q_EMIT changed(); };
        m_connections << connect(ops, &WhatsappOperations::isWhatsappBusyChanged, this, relay)
                      << connect(ops, &WhatsappOperations::whatsappPairingCodeChanged, this, relay)
                      << connect(ops, &WhatsappOperations::whatsappLastErrorChanged, this, relay)
                      << connect(ops, &WhatsappOperations::whatsappConnectionLabelChanged, this, relay)
                      << connect(ops->pairing(), &WhatsappPairing::countryChanged, this, relay)
                      << connect(&ops->link(), &WhatsappLink::connectionChanged, this, relay)
                      << connect(&ops->link(), &WhatsappLink::linkedPhoneChanged, this, relay)
                      << connect(&w->settings().whatsapp(),
                                 &WhatsappSettingsGroup::whatsappNotificationsEnabledChanged, this, relay)
                      << connect(&w->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, relay);
    }
    Q_EMIT operationsChanged();
    // The derived properties read through the operations, so a new or null object can alter all of
    // them at once.
    Q_EMIT changed();
}

void WhatsappCenterState::setIsPane(bool pane)
{
    if (pane == m_isPane)
        return;
    m_isPane = pane;
    Q_EMIT changed();
}

void WhatsappCenterState::setPhoneText(const QString& text)
{
    // Set before the comparison, so even an unchanged or empty text counts as the user's choice
    // and start() will not put the default number over it. An unchanged text leaves the prefilled
    // mark alone, since the field still holds the default.
    m_phoneFilled = true;
    if (text == m_phoneText)
        return;
    m_phoneText = text;
    m_phonePrefilled = false;
    Q_EMIT phoneTextChanged();
}

void WhatsappCenterState::setSection(int section)
{
    // Values outside 0 to 2 are ignored rather than clamped, and the present section stays.
    if (section < Overview || section > Templates || section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

void WhatsappCenterState::start()
{
    if (!m_operations)
        return;
    // Runs for the first start at most: after stop() and another start(), the field keeps what was
    // typed. An empty default number does not count as prefilled.
    if (!m_phoneFilled) {
        m_phoneFilled = true;
        m_phoneText = m_operations->pairing()->defaultPhone();
        m_phonePrefilled = !m_phoneText.isEmpty();
        Q_EMIT phoneTextChanged();
    }
    // The timer is created once and reused, since stop() only halts it.
    if (!m_poll)
        m_poll = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] { pollTick(); });
    // A repeated start() while polling ends here, so it neither sends another check nor restarts
    // the interval.
    if (m_poll->isActive())
        return;
    // Checks at once so that the view need not wait a full interval for its first state.
    fireAndLog(m_operations->refreshWhatsappConnectionStatus(false), QStringLiteral("WhatsApp status"));
    m_poll->start(kPollIntervalMs);
    Q_EMIT pollingChanged();
}

void WhatsappCenterState::stop()
{
    if (!m_poll || !m_poll->isActive())
        return;
    m_poll->stop();
    Q_EMIT pollingChanged();
}

bool WhatsappCenterState::polling() const
{
    return m_poll && m_poll->isActive();
}

void WhatsappCenterState::pollTick()
{
    // A request that runs brings the state itself; a second one would only race it.
    if (!m_operations || m_operations->isWhatsappBusy())
        return;
    fireAndLog(m_operations->refreshWhatsappConnectionStatus(false), QStringLiteral("WhatsApp status"));
}

// The number goes on as typed. The code is not returned: the view learns of it when the operations
// signal a new pairing code.
void WhatsappCenterState::requestPairingCode()
{
    if (!m_operations || busy())
        return;
    fireAndLog(m_operations->pairing()->requestCode(m_phoneText), QStringLiteral("WhatsApp pairing"));
}

void WhatsappCenterState::pickCountry(const QString& code)
{
    if (!m_operations || busy() || code.trimmed().isEmpty())
        return;
    m_operations->pairing()->updateCountrySelection(code);
}

void WhatsappCenterState::checkConnection()
{
    if (!m_operations || busy())
        return;
    // Passes true where the poll passes false, because the user asked for this check and should be
    // told its outcome.
    fireAndLog(m_operations->refreshWhatsappConnectionStatus(true), QStringLiteral("WhatsApp status"));
}

void WhatsappCenterState::disconnectWhatsapp()
{
    if (!m_operations || busy())
        return;
    fireAndLog(m_operations->pairing()->logout(), QStringLiteral("WhatsApp logout"));
}

void WhatsappCenterState::setNotificationsEnabled(bool enabled)
{
    // A switch that merely repeats the stored value stops here and causes no further save.
    if (!m_operations || busy() || enabled == notificationsEnabled())
        return;
    m_operations->updateWhatsappNotificationsEnabled(enabled);
}

void WhatsappCenterState::copyPairingCode()
{
    if (m_operations)
        m_operations->pairing()->copyCode();
}

void WhatsappCenterState::openNextAction()
{
    if (!connected())
        return;
    setSection(notificationsEnabled() ? Templates : Automation);
}

// Hides QObject::tr on purpose: the language is the workshop's. Without operations there is no
// workshop to ask, so English is used.
QString WhatsappCenterState::tr(const char16_t* ar, const char16_t* en) const
{
    if (!m_operations)
        return QString::fromUtf16(en);
    return m_operations->workshop().tr(QString::fromUtf16(ar), QString::fromUtf16(en));
}

// False without operations too, so the commands test the pointer separately before they use it.
bool WhatsappCenterState::busy() const
{
    return m_operations && m_operations->isWhatsappBusy();
}

bool WhatsappCenterState::connected() const
{
    return m_operations && m_operations->link().isConnected();
}

bool WhatsappCenterState::notificationsEnabled() const
{
    return m_operations && m_operations->workshop().settings().whatsapp().whatsappNotificationsEnabled();
}

QString WhatsappCenterState::pairingCode() const
{
    return m_operations ? m_operations->whatsappPairingCode() : QString();
}

QString WhatsappCenterState::lastError() const
{
    return m_operations ? m_operations->whatsappLastError() : QString();
}

QString WhatsappCenterState::countryCode() const
{
    return m_operations ? m_operations->pairing()->countryIsoCode() : QString();
}

QString WhatsappCenterState::countryTag() const
{
    if (!m_operations)
        return {};
    // The flag, then "+" and the dial code, always left to right.
    return m_operations->pairing()->countryFlag() + QChar(0x2066) + QLatin1Char('+') + m_operations->pairing()->dialCode()
           + QChar(0x2069);
}

// The two control characters isolate the number as left-to-right; in an Arabic sentence the plus
// sign could otherwise land on the wrong side. Dial code 1 gives "+1..." after the label.
QString WhatsappCenterState::phoneHint() const
{
    if (!m_operations)
        return {};
    return tr(u"مثال: ", u"Example: ") + QChar(0x2066) + QLatin1Char('+') + m_operations->pairing()->dialCode()
           + QStringLiteral("...") + QChar(0x2069);
}

QString WhatsappCenterState::linkedNumber() const
{
    return m_operations ? m_operations->link().linkedPhone().trimmed() : QString();
}

QString WhatsappCenterState::connectionTitle() const
{
    return connected() ? tr(u"واتساب جاهز للإرسال", u"WhatsApp is ready to send")
                       : tr(u"اربط رقم المحل", u"Link your workshop number");
}

QString WhatsappCenterState::connectionLine() const
{
    // A true connected() implies that the operations exist, so this branch uses them unchecked. A
    // link whose number is not known yet shows the general connection label instead.
    if (connected()) {
        const QString number = linkedNumber();
        if (!number.isEmpty())
            return whatsappDisplayIsolate(m_operations->workshop(), number);
        return m_operations->whatsappConnectionLabel();
    }
    if (m_isPane)
        return tr(u"أنشئ رمز ربط، ثم أدخله في واتساب ضمن الأجهزة المرتبطة.",
                  u"Create a pairing code, then enter it under Linked devices in WhatsApp.");
    return tr(u"أدخل الرقم، وأنشئ رمز ربط، ثم أدخله في واتساب.",
              u"Enter the number, create a pairing code, then enter it in WhatsApp.");
}

QString WhatsappCenterState::createCodeLabel() const
{
    return hasPairingCode() ? tr(u"إنشاء رمز جديد", u"Create a new code") : tr(u"إنشاء رمز الربط", u"Create pairing code");
}
