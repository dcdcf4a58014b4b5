/*
 * Holds what the user enters in a feedback form and turns it into one text message for the support
 * chat. Setting the operations object also brings in its workshop, which supplies the language,
 * the first contact value and the identity lines of the message. The type and the priority are
 * limited to two fixed tables that also give their labels. Sending checks the fields, builds the
 * message from the current state and passes it to the operations object, with the sending flag
 * raised during that call.
 */
#include "settings/feedback_requests_state.h"

#include "core/app_info.h"
#include "core/workshop_controller.h"
#include "settings/support_operations.h"

#include <array>

namespace {

// One selectable option: `value` is the language-independent key kept in the state, the other two
// are its labels. Plain UTF-16 pointers let the tables be constexpr, which QString members would
// not.
struct Choice
{
    const char16_t* value;
    const char16_t* ar;
    const char16_t* en;
};

// The order here is the order QML receives. The header's default type, "feature", has to stay
// among these values, or the form would start with no option selected and an empty label.
constexpr std::array<Choice, 5> kTypes{{
    {u"complaint", u"شكوى", u"Complaint"},
    {u"feature", u"اقتراح ميزة", u"Feature idea"},
    {u"modification", u"طلب تعديل", u"Change request"},
    {u"issue", u"مشكلة/خلل", u"Issue/Bug"},
    {u"other", u"أخرى", u"Other"},
}};

constexpr std::array<Choice, 3> kPriorities{{
    {u"normal", u"عادي", u"Normal"},
    {u"high", u"مهم", u"High"},
    {u"urgent", u"عاجل", u"Urgent"},
}};

// Compares exactly, letter case included. The pointer refers to a static table, so it stays valid;
// an unknown value gives null.
template <std::size_t N>
const Choice* findChoice(const std::array<Choice, N>& table, const QString& value)
{
    for (const Choice& choice : table)
        if (value == QStringView(choice.value))
            return &choice;
    return nullptr;
}

} // namespace

FeedbackRequestsState::FeedbackRequestsState(QObject* parent) : PageState(parent)
{
    loadAppVersion(AppInfo::version(), AppInfo::buildNumber());
}

WorkshopController* FeedbackRequestsState::workshop() const
{
    return m_workshop;
}

// Moves the form to another workshop, or to none. A new workshop replaces the contact, even one
// the user has typed.
void FeedbackRequestsState::setWorkshop(WorkshopController* workshop)
{
    if (m_workshop == workshop)
        return;
    // Without this, signals of the former workshop would still reach this form. The QPointer is
    // null if that workshop was already destroyed, and then there is nothing to disconnect.
    if (m_workshop)
        disconnect(m_workshop, nullptr, this, nullptr);
    m_workshop = workshop;
    watchLanguage(m_workshop);
    if (m_workshop) {
        // The contact starts as the workshop's phone of the moment the form opens.
        setContact(m_workshop->settings().identity().workshopPhone().trimmed());
    }
    // The labels are in the workshop's language.
    Q_EMIT choicesChanged();
}

void FeedbackRequestsState::setOperations(SupportOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    // Emitted before the workshop changes, so a handler that runs directly still sees the former
    // workshop's language and contact.
    Q_EMIT operationsChanged();
    setWorkshop(operations ? &operations->workshop() : nullptr);
}

// An unknown type is ignored without notice, so m_requestType stays a value of kTypes and its
// label can be found.
void FeedbackRequestsState::setRequestType(const QString& type)
{
    if (!findChoice(kTypes, type) || type == m_requestType)
        return;
    m_requestType = type;
    // This signal serves both keys and both choice lists, so QML reads the lists again and the
    // `selected` marks move.
    Q_EMIT choicesChanged();
}

void FeedbackRequestsState::setPriority(const QString& priority)
{
    if (!findChoice(kPriorities, priority) || priority == m_priority)
        return;
    m_priority = priority;
    Q_EMIT choicesChanged();
}

// Built anew on each read, because the labels depend on the current language and the marks on the
// current type.
QVariantList FeedbackRequestsState::typeChoices() const
{
    QVariantList out;
    for (const Choice& choice : kTypes) {
        const QString value = QString::fromUtf16(choice.value);
        out.append(QVariantMap{{QStringLiteral("value"), value},
                               {QStringLiteral("label"), typeLabel(value)},
                               {QStringLiteral("selected"), value == m_requestType}});
    }
    return out;
}

QVariantList FeedbackRequestsState::priorityChoices() const
{
    QVariantList out;
    for (const Choice& choice : kPriorities) {
        const QString value = QString::fromUtf16(choice.value);
        out.append(QVariantMap{{QStringLiteral("value"), value},
                               {QStringLiteral("label"), priorityLabel(value)},
                               {QStringLiteral("selected"), value == m_priority}});
    }
    return out;
}

// The unchanged-value check keeps a two-way QML binding from signalling in circles. The text is
// kept as typed; trimming waits until it is checked or sent.
void FeedbackRequestsState::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT fieldsChanged();
}

void FeedbackRequestsState::setDetails(const QString& details)
{
    if (details == m_details)
        return;
    m_details = details;
    Q_EMIT fieldsChanged();
}

void FeedbackRequestsState::setContact(const QString& contact)
{
    if (contact == m_contact)
        return;
    m_contact = contact;
    Q_EMIT fieldsChanged();
}

void FeedbackRequestsState::loadAppVersion(const QString& version, const QString& buildNumber)
{
    const QString name = version.trimmed();
    const QString build = buildNumber.trimmed();
    // A build number without a version is dropped: "" with "12" gives "-", while " 2.1.0 " with
    // "12" gives "2.1.0+12".
    const QString text = name.isEmpty() ? QStringLiteral("-") : build.isEmpty() ? name : name + QLatin1Char('+') + build;
    if (text == m_appVersionText)
        return;
    m_appVersionText = text;
    Q_EMIT appVersionTextChanged();
}

QString FeedbackRequestsState::typeLabel(const QString& type) const
{
    const Choice* choice = findChoice(kTypes, type);
    return choice ? tr(QString::fromUtf16(choice->ar), QString::fromUtf16(choice->en)) : QString();
}

QString FeedbackRequestsState::priorityLabel(const QString& priority) const
{
    const Choice* choice = findChoice(kPriorities, priority);
    return choice ? tr(QString::fromUtf16(choice->ar), QString::fromUtf16(choice->en)) : QString();
}

// Text made of spaces counts as missing. The contact is not checked, since the message can say it
// is not set. Without a workshop the answer is still false, but no notice appears.
bool FeedbackRequestsState::validate()
{
    if (!m_title.trimmed().isEmpty() && !m_details.trimmed().isEmpty())
        return true;
    if (m_workshop)
        m_workshop->showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                              tr(QStringLiteral("اكتب عنوان الطلب والتفاصيل قبل الإرسال"),
                                 QStringLiteral("Enter the request title and details before sending")));
    return false;
}

// Works without a workshop too: the name and phone then read as not set, and the device ID is
// empty.
QString FeedbackRequestsState::buildMessage() const
{
    const auto orNotSet = [](const QString& value, const QString& notSet) {
        const QString trimmed = value.trimmed();
        return trimmed.isEmpty() ? notSet : trimmed;
    };
    const QString installId = m_workshop ? m_workshop->status().installId() : QString();
    const QString name = m_workshop ? m_workshop->settings().identity().workshopName() : QString();
    const QString phone = m_workshop ? m_workshop->settings().identity().workshopPhone() : QString();
    // Already in the current language, so these two labels go into both lists below; just the list
    // of that same language is returned.
    const QString typeText = typeLabel(m_requestType);
    const QString priorityText = priorityLabel(m_priority);

    const QString notSetEn = QStringLiteral("Not set");
    // Both lists have the same lines in the same order; a line added to one belongs in the other
    // as well.
    const QStringList english{
        QStringLiteral("Request from Korvanta app"),
        QStringLiteral("Request type: ") + typeText,
        QStringLiteral("Priority: ") + priorityText,
        QStringLiteral("Title: ") + m_title.trimmed(),
        QStringLiteral("Details:"),
        m_details.trimmed(),
        QString(),
        QStringLiteral("Contact info: ") + orNotSet(m_contact, notSetEn),
        QString(),
        QStringLiteral("App details:"),
        QStringLiteral("Workshop: ") + orNotSet(name, notSetEn),
        QStringLiteral("Workshop phone: ") + orNotSet(phone, notSetEn),
        QStringLiteral("Device ID: ") + installId,
        QStringLiteral("Version: ") + m_appVersionText,
    };
    const QString notSetAr = QStringLiteral("غير محدد");
    const QStringList arabic{
        QStringLiteral("طلب من تطبيق كورفانتا"),
        QStringLiteral("نوع الطلب: ") + typeText,
        QStringLiteral("الأولوية: ") + priorityText,
        QStringLiteral("العنوان: ") + m_title.trimmed(),
        QStringLiteral("التفاصيل:"),
        m_details.trimmed(),
        QString(),
        QStringLiteral("معلومات التواصل: ") + orNotSet(m_contact, notSetAr),
        QString(),
        QStringLiteral("بيانات التطبيق:"),
        QStringLiteral("الورشة: ") + orNotSet(name, notSetAr),
        QStringLiteral("هاتف الورشة: ") + orNotSet(phone, notSetAr),
        QStringLiteral("معرّف الجهاز: ") + installId,
        QStringLiteral("النسخة: ") + m_appVersionText,
    };
    return tr(arabic.join(QLatin1Char('\n')), english.join(QLatin1Char('\n')));
}

void FeedbackRequestsState::setSending(bool sending)
{
    if (sending == m_isSending)
        return;
    m_isSending = sending;
    Q_EMIT isSendingChanged();
}

// Returns what the operations object reports about opening the chat, which does not tell whether
// the user then sent the message.
bool FeedbackRequestsState::send()
{
    // The flag is tested first, so a second call during a running one ends without another notice.
    // Validation comes before the operations check, so missing fields are reported even when there
    // is nothing to send with.
    if (m_isSending || !validate() || !m_operations)
        return false;
    setSending(true);
    const bool opened = m_operations->contactSupportWhatsApp(buildMessage());
    // Lowered whatever the outcome, so the user can try again after a failed opening.
    setSending(false);
    return opened;
}
