/*
 * Builds the installment and debt reminder texts, for one plan or debt or for a customer with
 * several. A target builder first picks the entries still open; if exactly one is left it hands
 * over to the single builder, otherwise it writes a summary with a count, references and totals.
 * Each builder fills a list of named values and passes it to renderWhatsappMessageTemplate(), so
 * the wording around the lines stays with the template in force. Nothing is sent from here.
 */
#include "whatsapp/reminder_messages.h"

#include "core/workshop_controller.h"
#include "receivables/rules/debt_entries.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <QtCore/QStringList>

namespace {

// Amounts are doubles, and their arithmetic leaves crumbs: 0.1 + 0.2 - 0.3 is about 5.6e-17, not
// 0. Anything that is not above 0.001 counts as settled, a negative amount included.
constexpr double kOpenAmount = 0.001;
// Limits the references collected by the target builders and sets the "more" count in
// referenceList(); the two have to agree.
constexpr int kShownReferences = 4;

bool isOpen(double amount)
{
    return amount > kOpenAmount;
}

QString nameOrDear(const WorkshopController& w, const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? w.tr(QStringLiteral("عميلنا العزيز"), QStringLiteral("Dear customer")) : trimmed;
}

// The first four references that are not blank, " + " and how many more; the count itself
// when none of them has a reference.
QString referenceList(const WorkshopController& w, const QStringList& firstReferences, qsizetype count)
{
    // `firstReferences` needs to hold only the leading ones, while `count` is the number of all
    // entries. mid() copes with a list shorter than four.
    QStringList shown;
    for (const QString& reference : firstReferences.mid(0, kShownReferences)) {
        if (const QString trimmed = reference.trimmed(); !trimmed.isEmpty())
            shown.append(trimmed);
    }
    if (shown.isEmpty())
        return QString::number(count);
    QString text = shown.join(QStringLiteral(", "));
    // The rest is counted from the fixed four, not from those shown: with 6 entries and the first
    // four references "A1", "", "A3" and "A4", the text is "A1, A3, A4 + 2 more". With four
    // entries or fewer nothing is added.
    if (count > kShownReferences)
        text += QStringLiteral(" + ") + QString::number(count - kShownReferences)
                + w.tr(QStringLiteral(" أخرى"), QStringLiteral(" more"));
    return text;
}

// Counts the plan's payment records in the controller's lists at the time of the call. It is a
// separate figure from paidMonths, which comes with the progress.
qsizetype paymentsCount(const WorkshopController& w, const InstallmentPlanModel& plan)
{
    return qsizetype(installmentPaymentsForPlan(plan.id, w.lists().money().installmentPayments()).size());
}

// Hands tr() in as a callback, so the label follows the same language choice as the rest of the
// message.
QString sourceLabel(const WorkshopController& w, DebtSourceType type)
{
    return debtSourceLabel(type, [&w](const QString& ar, const QString& en) { return w.tr(ar, en); });
}

} // namespace

QString buildInstallmentWhatsAppMessage(const WorkshopController& w, const InstallmentPlanProgress& progress)
{
    const InstallmentPlanModel& plan = progress.plan;
    const QString title = plan.title.trimmed();
    const QString reference = plan.referenceNo.trimmed();
    // Every variable the catalogue lists for "installment_reminder" has to be here, since
    // rendering leaves a name without a value in the message as "{name}". A line with nothing to
    // say is therefore given as empty, like referenceLine for a plan without a reference. The
    // intro speaks of a due installment only when dueNowAmount is open, and a nextDueAtMs below 1
    // is shown as "Completed" instead of a date.
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), nameOrDear(w, plan.customerName)},
        {QStringLiteral("installmentIntro"),
         isOpen(progress.dueNowAmount)
             ? w.tr(QStringLiteral("يوجد قسط مستحق على %1."), QStringLiteral("There is a due installment for %1."))
                   .arg(sourceLabel(w, plan.sourceType))
             : w.tr(QStringLiteral("نذكرك بتفاصيل خطة التقسيط الخاصة بك."),
                    QStringLiteral("This is a reminder for your installment plan details."))},
        {QStringLiteral("planLine"),
         w.tr(QStringLiteral("الخطة: %1"), QStringLiteral("Plan: %1"))
             .arg(title.isEmpty() ? w.tr(QStringLiteral("خطة تقسيط"), QStringLiteral("Installment plan")) : title)},
        {QStringLiteral("referenceLine"),
         reference.isEmpty() ? QString() : w.tr(QStringLiteral("المرجع: %1"), QStringLiteral("Reference: %1")).arg(reference)},
        {QStringLiteral("dueLine"),
         w.tr(QStringLiteral("المستحق الآن: %1"), QStringLiteral("Due now: %1")).arg(w.regional()->formatMoney(progress.dueNowAmount))},
        {QStringLiteral("remainingLine"),
         w.tr(QStringLiteral("المتبقي: %1"), QStringLiteral("Remaining: %1")).arg(w.regional()->formatMoney(progress.remainingAmount))},
        {QStringLiteral("monthlyLine"),
         w.tr(QStringLiteral("القسط الشهري: %1"), QStringLiteral("Monthly payment: %1")).arg(w.regional()->formatMoney(plan.monthlyAmount))},
        {QStringLiteral("paidLine"), w.tr(QStringLiteral("الأقساط المدفوعة: %1/%2"), QStringLiteral("Paid installments: %1/%2"))
                                         .arg(progress.paidMonths)
                                         .arg(plan.months)},
        {QStringLiteral("paymentsLine"),
         w.tr(QStringLiteral("الدفعات المسجلة: %1"), QStringLiteral("Recorded payments: %1")).arg(paymentsCount(w, plan))},
        {QStringLiteral("nextDueLine"),
         w.tr(QStringLiteral("الاستحقاق القادم: %1"), QStringLiteral("Next due: %1"))
             .arg(progress.nextDueAtMs < 1 ? w.tr(QStringLiteral("مكتملة"), QStringLiteral("Completed"))
                                           : w.regional()->formatDateTimeFromMillis(progress.nextDueAtMs))},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("installment_reminder"), values);
}

QString buildInstallmentReminderTargetWhatsAppMessage(const WorkshopController& w, const InstallmentReminderTarget& target)
{
    // Holds pointers into target.progresses, not copies; they stay valid because the target is
    // const and outlives the call. A plan needs both an amount due now and a balance left to be
    // taken.
    std::vector<const InstallmentPlanProgress*> due;
    for (const InstallmentPlanProgress& p : target.progresses) {
        if (isOpen(p.dueNowAmount) && isOpen(p.remainingAmount))
            due.push_back(&p);
    }
    // One due plan gets the detailed message, with its title, monthly amount and next date. With
    // none due the summary is still written: its count is 0, and referenceList() returns "0" as
    // well.
    if (due.size() == 1)
        return buildInstallmentWhatsAppMessage(w, *due.front());
    const qsizetype n = qsizetype(due.size());
    QStringList references;
    qsizetype payments = 0;
    for (const InstallmentPlanProgress* p : due) {
        // The limit applies to the references only. The loop has to run on, because the payments
        // are added up for each due plan. A plan without a reference is named by its title.
        if (references.size() < kShownReferences) {
            const QString reference = p->plan.referenceNo.trimmed();
            references.append(reference.isEmpty() ? p->plan.title.trimmed() : reference);
        }
        payments += paymentsCount(w, p->plan);
    }
    double dueSum = 0.0;
    double remainingSum = 0.0;
    // The totals run over each plan of the target, not only the due ones. With plans of 50 due and
    // 200 left, 50 due and 100 left, and 0 due and 300 left, the message counts 2 plans, 100 due
    // now and 600 remaining.
    for (const InstallmentPlanProgress& p : target.progresses) {
        dueSum += p.dueNowAmount;
        remainingSum += p.remainingAmount;
    }
    // planLine, monthlyLine, paidLine and nextDueLine describe a single plan, so they are given as
    // empty here; leaving them out would put "{planLine}" in the message. In the built-in text the
    // two empty lines between remainingLine and paymentsLine are collapsed to one.
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), nameOrDear(w, target.customerName)},
        {QStringLiteral("installmentIntro"),
         w.tr(QStringLiteral("لديك %1 خطط تقسيط عليها أقساط مستحقة."), QStringLiteral("You have %1 installment plans with due payments."))
             .arg(n)},
        {QStringLiteral("planLine"), QString()},
        {QStringLiteral("referenceLine"),
         w.tr(QStringLiteral("المراجع: %1"), QStringLiteral("References: %1")).arg(referenceList(w, references, n))},
        {QStringLiteral("dueLine"),
         w.tr(QStringLiteral("إجمالي المستحق الآن: %1"), QStringLiteral("Total due now: %1")).arg(w.regional()->formatMoney(dueSum))},
        {QStringLiteral("remainingLine"),
         w.tr(QStringLiteral("إجمالي المتبقي: %1"), QStringLiteral("Total remaining: %1")).arg(w.regional()->formatMoney(remainingSum))},
        {QStringLiteral("monthlyLine"), QString()},
        {QStringLiteral("paidLine"), QString()},
        {QStringLiteral("paymentsLine"),
         w.tr(QStringLiteral("الدفعات المسجلة: %1"), QStringLiteral("Recorded payments: %1")).arg(payments)},
        {QStringLiteral("nextDueLine"), QString()},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("installment_reminder"), values);
}

QString buildDebtWhatsAppMessage(const WorkshopController& w, const DebtEntry& entry)
{
    // An external debt has its own wording for the intro and the amount; any other debt names its
    // source through sourceLabel().
    const bool external = entry.sourceType == DebtSourceType::External;
    const QString amount = w.regional()->formatMoney(entry.remainingAmount);
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), nameOrDear(w, entry.partyName)},
        {QStringLiteral("debtIntro"),
         external ? w.tr(QStringLiteral("بخصوص الدين الخارجي المسجل عليك لصالح المركز."),
                         QStringLiteral("Regarding the external debt recorded under your name for the workshop."))
                  : w.tr(QStringLiteral("يوجد مبلغ متبقي على %1."), QStringLiteral("There is a remaining balance for %1."))
                        .arg(sourceLabel(w, entry.sourceType))},
        {QStringLiteral("referenceLine"), QString()},
        {QStringLiteral("amountLine"),
         external ? w.tr(QStringLiteral("المتبقي عليكم: %1"), QStringLiteral("Remaining owed by you: %1")).arg(amount)
                  : w.tr(QStringLiteral("المتبقي: %1"), QStringLiteral("Remaining: %1")).arg(amount)},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("debt_reminder"), values);
}

QString buildDebtReminderTargetWhatsAppMessage(const WorkshopController& w, const DebtReminderTarget& target)
{
    // Pointers again, valid as long as the target is. Settled entries are left out of the count
    // and the references.
    std::vector<const DebtEntry*> open;
    for (const DebtEntry& e : target.entries) {
        if (isOpen(e.remainingAmount))
            open.push_back(&e);
    }
    if (open.size() == 1)
        return buildDebtWhatsAppMessage(w, *open.front());
    const qsizetype n = qsizetype(open.size());
    QStringList references;
    for (const DebtEntry* e : open) {
        // Nothing but references is gathered in this loop, so it can stop at four. Blank ones are
        // taken as they are, and referenceList() drops them.
        if (references.size() >= kShownReferences)
            break;
        references.append(e->reference);
    }
    // The count and the references come from the open entries, while the total is the target's own
    // remainingAmount(). With no open entry the summary reads 0 transactions.
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), nameOrDear(w, target.customerName)},
        {QStringLiteral("debtIntro"),
         w.tr(QStringLiteral("لديك %1 معاملات عليها مبالغ متبقية."), QStringLiteral("You have %1 transactions with remaining balances."))
             .arg(n)},
        {QStringLiteral("referenceLine"),
         w.tr(QStringLiteral("الوصولات: %1"), QStringLiteral("Receipts: %1")).arg(referenceList(w, references, n))},
        {QStringLiteral("amountLine"), w.tr(QStringLiteral("إجمالي المتبقي: %1"), QStringLiteral("Total remaining: %1"))
                                           .arg(w.regional()->formatMoney(target.remainingAmount()))},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("debt_reminder"), values);
}
