/*
 * Turns the center's link state into the summary's texts and colour, reading it afresh on each
 * call, so refreshes depend on the center relaying its change signal.
 */
#include "whatsapp/whatsapp_center_summary.h"

#include "whatsapp/whatsapp_center_state.h"
#include "whatsapp/whatsapp_display.h"
#include "whatsapp/whatsapp_operations.h"

using namespace WhatsappColors;

// The center is still being constructed when it creates this member, so only the reference may be
// stored here.
WhatsappCenterSummary::WhatsappCenterSummary(const WhatsappCenterState& center, QObject* parent)
    : QObject(parent), m_center(center)
{
}

QString WhatsappCenterSummary::tr(const char16_t* ar, const char16_t* en) const
{
    return m_center.tr(ar, en);
}

QString WhatsappCenterSummary::title() const
{
    return m_center.connected() ? tr(u"واتساب جاهز", u"WhatsApp is ready") : tr(u"اربط واتساب للبدء", u"Link WhatsApp to begin");
}

QString WhatsappCenterSummary::line() const
{
    const QString number = m_center.linkedNumber();
    // Needs both conditions: connected() ensures that operations() is not null, and an empty
    // number would leave the line blank.
    if (m_center.connected() && !number.isEmpty())
        return whatsappDisplayIsolate(m_center.operations()->workshop(), number);
    return tr(u"يكفي ربط الرقم مرة واحدة فقط.", u"The number needs to be linked only once.");
}

QString WhatsappCenterSummary::pill() const
{
    return m_center.connected() ? tr(u"متصل", u"Connected") : tr(u"غير مربوط", u"Not linked");
}

QColor WhatsappCenterSummary::color() const
{
    return m_center.connected() ? kGreen : kAmber;
}
