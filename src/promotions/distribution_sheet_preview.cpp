/*
 * Words the outcome of the eligibility preview: the count, a headline, a few names, the reason
 * when nobody qualifies, and the button and chip labels. It keeps no data of its own; each method
 * reads the sheet's private list, reason and delivery switch when called. The texts are therefore
 * as recent as the sheet's last refreshPreview(), which ends in the changed signal.
 */
#include "promotions/distribution_sheet_preview.h"

#include "promotions/distribution_sheet_state.h"

#include <QtCore/QStringList>

DistributionSheetPreview::DistributionSheetPreview(DistributionSheetState& sheet) : m_sheet(sheet)
{
}

int DistributionSheetPreview::count() const
{
    return int(m_sheet.m_eligible.size());
}

QString DistributionSheetPreview::headline() const
{
    return m_sheet.m_eligible.empty()
               ? m_sheet.tr(QStringLiteral("لا يوجد عملاء مؤهلون الآن"), QStringLiteral("No eligible customers now"))
               : m_sheet.tr(QStringLiteral("العملاء المؤهلون حسب الشروط الحالية"), QStringLiteral("Eligible customers with current rules"));
}

QString DistributionSheetPreview::names() const
{
    const std::vector<RaffleParticipant>& eligible = m_sheet.m_eligible;
    QStringList names;
    // Looks at the first three customers, not at the first three names: if the second of them has
    // a blank name, two names are shown even when a fourth customer has one.
    for (size_t i = 0; i < eligible.size() && i < 3; ++i)
        if (!eligible[i].customerName.trimmed().isEmpty())
            names.append(eligible[i].customerName.trimmed());
    return names.join(QStringLiteral("، "));
}

QString DistributionSheetPreview::zeroReason() const
{
    // The sheet renews m_reason only when the list comes out empty, so with eligible customers it
    // may be left from an earlier refresh and must not be shown.
    if (!m_sheet.m_eligible.empty())
        return {};
    switch (m_sheet.m_reason) {
    case ZeroEligibleReason::NoSourceIncluded:
        return m_sheet.tr(QStringLiteral("فعّل الصيانة أو المشتريات لتأهيل العملاء."),
                          QStringLiteral("Enable repairs or purchases to qualify customers."));
    case ZeroEligibleReason::NoTransactionInPeriod:
        return m_sheet.tr(QStringLiteral("لا توجد معاملات في الفترة المحددة. جرّب \"كل البيانات\" أو وسّع الفترة."),
                          QStringLiteral("No transactions in the selected period. Try \"All data\" or expand the period."));
    case ZeroEligibleReason::NoPhoneInPeriod:
        return m_sheet.tr(QStringLiteral("توجد معاملات، لكن بدون أرقام هواتف للعملاء؛ الكوبونات تحتاج رقم هاتف العميل."),
                          QStringLiteral("Transactions exist, but without customer phone numbers; coupons need a customer phone."));
    // Leaves the switch for the text below it. Having no default case lets a compiler warn when a
    // new reason is added without a text.
    case ZeroEligibleReason::NoRuleMet:
        break;
    }
    return m_sheet.tr(QStringLiteral("توجد معاملات، لكن لا يوجد عميل يحقق شرط العدد أو المبلغ الحالي."),
                      QStringLiteral("Transactions exist, but no customer meets the current count or amount rule."));
}

QString DistributionSheetPreview::buttonText() const
{
    // Tested before the delivery switch, so the button does not offer to distribute 0 coupons.
    if (m_sheet.m_eligible.empty())
        return m_sheet.tr(QStringLiteral("لا يوجد عملاء مؤهلون"), QStringLiteral("No eligible customers"));
    const QString n = QString::number(m_sheet.m_eligible.size());
    if (m_sheet.m_sendWhatsapp)
        return m_sheet.tr(QStringLiteral("توزيع وإرسال %1 كوبون"), QStringLiteral("Distribute and send %1 coupons")).arg(n);
    return m_sheet.tr(QStringLiteral("توزيع %1 كوبون"), QStringLiteral("Distribute %1 coupons")).arg(n);
}

QString DistributionSheetPreview::messagesChipText() const
{
    if (!m_sheet.m_sendWhatsapp)
        return m_sheet.tr(QStringLiteral("تسليم يدوي فقط"), QStringLiteral("Manual delivery only"));
    // Counts one message per eligible customer: 12 customers give "12 WhatsApp messages".
    return m_sheet.tr(QStringLiteral("%1 رسالة واتساب"), QStringLiteral("%1 WhatsApp messages")).arg(m_sheet.m_eligible.size());
}
