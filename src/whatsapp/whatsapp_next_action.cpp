/*
 * Turns two answers of the center, whether it is connected and whether the notifications are on,
 * into the card's title, text, icon, colour and tooltip. The getters ask about the link first, so
 * without one the notifications setting has no effect on the card. The three outcomes agree
 * between the getters only because each repeats the same tests in the same order; a new state has
 * to be added to all of them. Nothing here emits `changed`, so QML reads again only when the
 * signal is raised from outside.
 */
#include "whatsapp/whatsapp_next_action.h"

#include "whatsapp/whatsapp_center_state.h"
#include "whatsapp/whatsapp_display.h"
#include "whatsapp/whatsapp_operations.h"

using namespace WhatsappColors;

// The center is held by reference and read at each call, so it must outlive this object, whoever
// the parent is.
WhatsappNextAction::WhatsappNextAction(const WhatsappCenterState& center, QObject* parent)
    : QObject(parent), m_center(center)
{
}

QString WhatsappNextAction::tr(const char16_t* ar, const char16_t* en) const
{
    return m_center.tr(ar, en);
}

QString WhatsappNextAction::title() const
{
    if (!m_center.connected())
        return tr(u"أولاً: اربط واتساب", u"First: link WhatsApp");
    return m_center.notificationsEnabled() ? tr(u"واتساب جاهز", u"WhatsApp is ready")
                                           : tr(u"التالي: فعّل الرسائل التلقائية", u"Next: enable automatic messages");
}

QString WhatsappNextAction::text() const
{
    if (!m_center.connected())
        return tr(u"أنشئ رمز ربط مرة واحدة؛ بعدها تعمل الجلسة على الأجهزة التي تستخدم الحساب نفسه.",
                  u"Create a pairing code once; the session then works on devices using the same account.");
    return m_center.notificationsEnabled()
               ? tr(u"الاتصال والأتمتة مفعّلان. يمكنك الآن مراجعة القوالب.",
                    u"Connection and automation are active. You can now review templates.")
               : tr(u"اكتمل الاتصال. اختر الرسائل التي يرسلها التطبيق للعملاء.",
                    u"Connection is complete. Choose which messages the app sends customers.");
}

QString WhatsappNextAction::icon() const
{
    if (!m_center.connected())
        return QStringLiteral("link");
    return m_center.notificationsEnabled() ? QStringLiteral("check") : QStringLiteral("bolt");
}

QColor WhatsappNextAction::color() const
{
    if (!m_center.connected())
        return kAmber;
    return m_center.notificationsEnabled() ? kGreen : kBlue;
}

bool WhatsappNextAction::hasButton() const
{
    return m_center.connected();
}

QString WhatsappNextAction::tooltip() const
{
    // Empty under the same condition that makes hasButton() false, so there is no tooltip without
    // a button.
    if (!m_center.connected())
        return {};
    return m_center.notificationsEnabled() ? tr(u"فتح القوالب", u"Open templates") : tr(u"فتح الأتمتة", u"Open automation");
}
