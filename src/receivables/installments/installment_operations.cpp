/*
 * Reads, changes and describes stored installment plans for the rest of the program. Progress and
 * payment queries work on the workshop's loaded lists and the current clock, while the two writes
 * go to the database through a versioned write and then reload those lists. A reload that touches
 * plan tables, or a change of language or number format, is announced as plansChanged so that
 * views ask again. Failures end here as messages to the user or log lines, and the write methods
 * report them as false. Chat and print are handed to helpers that may be absent, in which case the
 * user is told the feature is unavailable.
 */
#include "receivables/installments/installment_operations.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/installment_store.h"
#include "data/store_error.h"
#include "platform/clock.h"
#include "printing/receivable_prints.h"
#include "printing/report_texts.h"
#include "receivables/debt_messaging.h"
#include "receivables/rules/debt_entries.h"
#include "whatsapp/messages/reminder_texts.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

#include <algorithm>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

// Progress depends on both the plans and their payments, so a reload of either table counts;
// reloads of other tables are ignored.
bool touchesPlans(const QStringList& tables)
{
    return tables.contains(QStringLiteral("installment_plans")) || tables.contains(QStringLiteral("installment_payments"));
}

} // namespace

// The language and the number and date format count as plan changes too, because labels and
// amounts are rendered with them and would otherwise stay in the old form. Each connection has
// this object as its receiver or context, so Qt drops it when the object is destroyed.
InstallmentOperations::InstallmentOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        if (touchesPlans(tables))
            Q_EMIT plansChanged();
    });
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &InstallmentOperations::plansChanged);
    connect(&m_workshop, &WorkshopController::numberDateLocaleChanged, this, &InstallmentOperations::plansChanged);
}

// Defined here, where DebtMessaging is a complete type, which deleting the owned instance needs.
InstallmentOperations::~InstallmentOperations() = default;

void InstallmentOperations::setQmlInstance(InstallmentOperations* operations)
{
    QmlSingletonSlot<InstallmentOperations>::install(operations);
}

InstallmentOperations* InstallmentOperations::qmlInstance()
{
    return QmlSingletonSlot<InstallmentOperations>::installed();
}

// The signature Qt calls to obtain a QML singleton. Both engine arguments are ignored; the object
// comes from the slot that setQmlInstance fills.
InstallmentOperations* InstallmentOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<InstallmentOperations>::forEngine("InstallmentOps");
}

QString InstallmentOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// A messaging object supplied from elsewhere wins. Otherwise one is made on first use and kept for
// later calls, and the const_cast lets const methods such as contactCustomerWhatsApp trigger that.
// The reference to the own instance lasts only as long as this object.
DebtMessaging& InstallmentOperations::messaging() const
{
    if (m_messaging)
        return *m_messaging;
    auto* self = const_cast<InstallmentOperations*>(this);
    if (!self->m_ownMessaging)
        self->m_ownMessaging = std::make_unique<DebtMessaging>(m_workshop);
    return *self->m_ownMessaging;
}

// --- plan states -------------------------------------------------------------------------------

std::vector<InstallmentPlanProgress> InstallmentOperations::installmentPlanProgresses() const
{
    return ::installmentPlanProgresses(m_workshop.lists().money().installmentPlans(), m_workshop.lists().money().installmentPayments(),
                                       Clock::instance().nowLocal());
}

// Due figures are judged against the clock at the moment of the call, so a result kept over time
// can go stale without any change to the plan.
InstallmentPlanProgress InstallmentOperations::installmentProgressForPlan(const InstallmentPlanModel& plan) const
{
    return ::installmentProgressForPlan(plan, m_workshop.lists().money().installmentPayments(), Clock::instance().nowLocal());
}

std::vector<InstallmentPaymentModel> InstallmentOperations::installmentPaymentsForPlan(std::optional<qint64> planId) const
{
    return ::installmentPaymentsForPlan(planId, m_workshop.lists().money().installmentPayments());
}

// Null when no loaded plan has the id. The pointer leads into the workshop's list, so it must not
// be kept across a reload, including the one each successful write here performs.
const InstallmentPlanModel* InstallmentOperations::planById(qint64 id) const
{
    for (const InstallmentPlanModel& plan : m_workshop.lists().money().installmentPlans())
        if (plan.id && *plan.id == id)
            return &plan;
    return nullptr;
}

double InstallmentOperations::totalInstallmentMonthlyAmount() const
{
    return ::totalInstallmentMonthlyAmount(installmentPlanProgresses());
}

// --- writes ----------------------------------------------------------------------------------

void InstallmentOperations::reloadAfterWrite()
{
    OperationSupport::VersionedWrite::reloadLists(m_workshop, "an installment write");
}

// Refuses what can be refused early, then lets the store decide. The order of the checks sets
// which message the user sees: a canceled plan is named as such before the amount is looked at,
// and a completed one before an amount of zero is complained about. True means the payment was
// stored and the lists were reloaded; every false leaves the lists as they were.
bool InstallmentOperations::addInstallmentPayment(const InstallmentPlanModel& plan, double given)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString info = tr(QStringLiteral("معلومة"), QStringLiteral("Info"));
    const QString canceled = tr(QStringLiteral("هذه الخطة ملغاة."), QStringLiteral("This plan is canceled."));
    const QString completed = tr(QStringLiteral("هذه الخطة مكتملة."), QStringLiteral("This plan is completed."));
    // Takes the remaining amount as a parameter because it is used with two figures: the one read
    // before the write and, if the store refuses, the one read again afterwards.
    auto exceeds = [this](double remaining) {
        return tr(QStringLiteral("المبلغ أكبر من المتبقي (%1)"), QStringLiteral("Amount is greater than remaining (%1)"))
            .arg(m_workshop.regional()->formatMoney(remaining));
    };
    // The id is dereferenced further down, so a plan that was never stored has to stop here.
    if (!plan.id) {
        m_workshop.showSnack(error, tr(QStringLiteral("لا يمكن تسجيل دفعة لهذه الخطة."), QStringLiteral("Cannot record this payment.")));
        return false;
    }
    if (!plan.isActive) {
        m_workshop.showSnack(info, canceled, false);
        return false;
    }
    // Tests the figure as given, before rounding; the later comparisons and the store use the
    // rounded one.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given}))
        return false;
    const double amount = ::roundMoney(given);
    // The plan's payments as its list adds them, read through the plan's index: the list
    // holds every plan's payments, and a walk past them all took a fifth of a payment.
    const double remaining = ::installmentRemainingForPlan(plan, InstallmentStore::paidTotalForPlan(m_workshop.db(), *plan.id));
    // Amounts are doubles, so sums can leave a tiny rest. Anything up to 0.001 counts as paid: a
    // rest of 0.0004 is a completed plan, not a debt nobody could settle.
    if (remaining <= 0.001) {
        m_workshop.showSnack(info, completed, false);
        return false;
    }
    // Written as a negated comparison so that a NaN is refused as well, which a test for amount <=
    // 0 would let through. An amount that rounds to zero also ends here.
    if (!(amount > 0.0)) {
        m_workshop.showSnack(error, tr(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"), QStringLiteral("Enter a valid amount greater than zero")));
        return false;
    }
    // The same tolerance lets the last payment through when the rest was summed slightly low: 100
    // is accepted against 99.9995, while 101 is refused.
    if (amount > remaining + 0.001) {
        m_workshop.showSnack(error, exceeds(remaining));
        return false;
    }
    // Read once, so the versioned write and the payment row carry the same time.
    const qint64 now = Clock::instance().nowMs();
    {
        // Covers both the write and the reload. The block closes before the success message, so
        // the busy state has ended by then; on failure the message is shown while it still holds.
        BusyScope busy(m_workshop);
        try {
            // Judged again on the stored rows inside the write: a cancellation or a payment
            // taken elsewhere since the lists were loaded counts.
            OperationSupport::VersionedWrite::run(m_workshop, now, "an installment payment", [&] {
                InstallmentStore::addInstallmentPayment(m_workshop.db(), plan, amount, now);
            });
        } catch (const StoreError& e) {
            // The plan was canceled or completed after the checks above had passed. Both are told
            // as information, in the same words as the early checks, since nothing went wrong with
            // the input.
            if (e.code() == QStringLiteral("INSTALLMENT_PLAN_CANCELED")) {
                m_workshop.showSnack(info, canceled, false);
            } else if (e.code() == QStringLiteral("INSTALLMENT_PLAN_COMPLETED")) {
                m_workshop.showSnack(info, completed, false);
            } else if (e.code() == QStringLiteral("PAYMENT_EXCEEDS_REMAINING")) {
                // The figure from before the write was evidently out of date, so the message
                // quotes the stored one. If reading that fails too, the earlier figure is shown
                // rather than losing the message.
                double stored = remaining;
                try {
                    stored = InstallmentStore::storedRemainingForPlan(m_workshop.db(), *plan.id);
                } catch (const std::exception&) {
                }
                m_workshop.showSnack(error, exceeds(stored));
            } else {
                // A missing plan gets a readable sentence; any other store code is shown as it is.
                const QString why = e.code() == QStringLiteral("INSTALLMENT_PLAN_NOT_FOUND")
                                        ? tr(QStringLiteral("لم تعد هذه الخطة موجودة"), QStringLiteral("This plan no longer exists"))
                                        : e.code();
                m_workshop.showSnack(error, tr(QStringLiteral("تعذر تسجيل دفعة القسط"), QStringLiteral("Could not record installment payment"))
                                                + QStringLiteral(": ") + why);
            }
            return false;
        } catch (const std::exception& e) {
            // Reached for errors other than StoreError. The StoreError handler has to stay first,
            // because StoreError is itself a std::exception and the first matching handler is
            // taken.
            qWarning().noquote() << "Recording an installment payment failed:" << e.what();
            m_workshop.showSnack(error, tr(QStringLiteral("تعذر تسجيل دفعة القسط"), QStringLiteral("Could not record installment payment"))
                                            + QStringLiteral(": ") + describe(e));
            return false;
        }
        // Outside the try block: the payment is already stored here, so a problem during the
        // reload is not reported as a payment that could not be recorded.
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تسجيل دفعة القسط."), QStringLiteral("Installment payment recorded.")), false);
    return true;
}

// A plan without an id is refused silently, as there is no stored row to cancel. Otherwise it
// follows the same course as a payment: write, reload within the busy scope, then the message.
bool InstallmentOperations::cancelInstallmentPlan(const InstallmentPlanModel& plan)
{
    if (!plan.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, "an installment plan cancellation",
                                                  [&] { InstallmentStore::cancelInstallmentPlan(m_workshop.db(), plan, now); });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Cancelling an installment plan failed:" << e.what();
            // One handler serves every error, so the cast picks out store errors. It gives null
            // for other types, which is why the pointer is tested before its code is read.
            const auto* store = dynamic_cast<const StoreError*>(&e);
            const QString why = store && store->code() == QStringLiteral("INSTALLMENT_PLAN_NOT_FOUND")
                                    ? tr(QStringLiteral("لم تعد هذه الخطة موجودة"), QStringLiteral("This plan no longer exists"))
                                    : describe(e);
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر إلغاء خطة التقسيط"), QStringLiteral("Could not cancel installment plan"))
                                     + QStringLiteral(": ") + why);
            return false;
        }
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم إلغاء خطة التقسيط."), QStringLiteral("Installment plan canceled.")), false);
    return true;
}

// --- labels ----------------------------------------------------------------------------------

QString InstallmentOperations::planTitleLabel(const InstallmentPlanModel& plan) const
{
    const QString title = plan.title.trimmed();
    return title.isEmpty() ? tr(QStringLiteral("خطة تقسيط"), QStringLiteral("Installment plan")) : title;
}

QString InstallmentOperations::customerLabel(const InstallmentPlanModel& plan) const
{
    const QString name = plan.customerName.trimmed();
    return name.isEmpty() ? tr(QStringLiteral("عميل غير مسمى"), QStringLiteral("Unnamed customer")) : name;
}

// The switch has no default, so a compiler can warn when a new source type is added without a
// label. A value outside the enumeration gives an empty text.
QString InstallmentOperations::planSourceLabel(DebtSourceType type) const
{
    switch (type) {
    case DebtSourceType::Standalone:
        return tr(QStringLiteral("تقسيط"), QStringLiteral("Installment"));
    case DebtSourceType::Device:
        return tr(QStringLiteral("صيانة"), QStringLiteral("Repair"));
    case DebtSourceType::RetailProduct:
        return tr(QStringLiteral("منتج"), QStringLiteral("Product"));
    case DebtSourceType::InventorySale:
        return tr(QStringLiteral("قطع غيار"), QStringLiteral("Spare parts"));
    case DebtSourceType::RetailSale:
        return tr(QStringLiteral("كاشير"), QStringLiteral("Cashier"));
    case DebtSourceType::External:
        return tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"));
    }
    return {};
}

// The labels describe the interest rather than the enumerator: ManualPerAmount reads as "Total
// interest". They need to stay in step with the modes the dialog offers by number.
QString InstallmentOperations::installmentModeLabel(InstallmentCalculationMode mode) const
{
    switch (mode) {
    case InstallmentCalculationMode::Duration:
        return tr(QStringLiteral("بدون فائدة"), QStringLiteral("No interest"));
    case InstallmentCalculationMode::Percent:
        return tr(QStringLiteral("فائدة نسبة"), QStringLiteral("Interest percent"));
    case InstallmentCalculationMode::ManualPerAmount:
        return tr(QStringLiteral("فائدة إجمالية"), QStringLiteral("Total interest"));
    }
    return {};
}

// --- the history report ------------------------------------------------------------------------

QString InstallmentOperations::buildInstallmentHistoryReportMessage(const InstallmentPlanModel& plan) const
{
    const WorkshopController& w = m_workshop;
    const QString separator = QStringLiteral("----------------");
    const QString colon = QStringLiteral(": ");
    auto money = [&w](double amount) { return w.regional()->formatMoney(amount); };
    auto date = [&w](qint64 ms) { return w.regional()->formatDateTimeFromMillis(ms); };
    const InstallmentPlanProgress progress = installmentProgressForPlan(plan);
    std::vector<InstallmentPaymentModel> payments = installmentPaymentsForPlan(plan.id);
    // Reverses the local vector only, so payment [1] in the report is the last one
    // installmentPaymentsForPlan returned.
    std::reverse(payments.begin(), payments.end());

    QStringList lines;
    const QString name = w.settings().identity().workshopName().trimmed();
    lines << (name.isEmpty() ? QStringLiteral("Korvanta") : name);
    const QString workshopPhone = w.regional()->normalizePhoneNumber(w.settings().identity().workshopPhone());
    // Tested after normalizing, so a stored text that normalizes to nothing leaves no empty phone
    // line.
    if (!workshopPhone.isEmpty())
        lines << tr(QStringLiteral("هاتف الورشة"), QStringLiteral("Workshop phone")) + colon + workshopPhone;
    const QString address = w.settings().identity().workshopAddress().trimmed();
    if (!address.isEmpty())
        lines << address;
    lines << separator;
    lines << tr(QStringLiteral("سجل التقسيط"), QStringLiteral("Installment History"));
    lines << tr(QStringLiteral("التاريخ"), QStringLiteral("Date")) + colon
                 + w.regional()->formatDateTimeWithClockFromMillis(Clock::instance().nowMs());
    lines << tr(QStringLiteral("العميل"), QStringLiteral("Customer")) + colon + plan.customerName;
    const QString phone = w.regional()->normalizePhoneNumber(plan.customerPhone);
    if (!phone.isEmpty())
        lines << tr(QStringLiteral("الهاتف"), QStringLiteral("Phone")) + colon + phone;
    // The wording comes from the shared debtSourceLabel, not from planSourceLabel, so a change to
    // the latter does not reach this report.
    lines << tr(QStringLiteral("المصدر"), QStringLiteral("Source")) + colon
                 + ::debtSourceLabel(plan.sourceType, [this](const QString& ar, const QString& en) { return tr(ar, en); });
    if (!plan.referenceNo.trimmed().isEmpty())
        lines << tr(QStringLiteral("المرجع"), QStringLiteral("Reference")) + colon + plan.referenceNo.trimmed();
    lines << tr(QStringLiteral("العنوان"), QStringLiteral("Title")) + colon + planTitleLabel(plan);
    QString status;
    // The remaining amount is judged before the active flag, so a canceled plan with nothing left
    // reads as completed. Only a plan that still owes more than the tolerance shows whether it is
    // active or canceled.
    if (progress.remainingAmount > 0.001)
        status = plan.isActive ? tr(QStringLiteral("فعّالة"), QStringLiteral("Active")) : tr(QStringLiteral("ملغاة"), QStringLiteral("Canceled"));
    else
        status = tr(QStringLiteral("مكتملة"), QStringLiteral("Completed"));
    lines << tr(QStringLiteral("الحالة"), QStringLiteral("Status")) + colon + status;
    lines << tr(QStringLiteral("تاريخ الإنشاء"), QStringLiteral("Created at")) + colon + date(plan.createdAtMs);
    lines << tr(QStringLiteral("أول استحقاق"), QStringLiteral("First due")) + colon + date(plan.firstDueAtMs);
    lines << separator;
    lines << tr(QStringLiteral("ملخص الخطة"), QStringLiteral("Plan summary"));
    // A plan stored without its base shows the principal as its base and so no interest:
    // the interest is always the principal less the base this line shows.
    const double base = plan.baseAmount > 0 ? plan.baseAmount : plan.principalAmount;
    lines << tr(QStringLiteral("المبلغ الأصلي"), QStringLiteral("Base amount")) + colon + money(base);
    // With a base of 1000 and a principal of 1120 this shows 120. With no stored base the base
    // becomes 1120 and the interest 0. The lower bound keeps a base above the principal from
    // showing negative interest.
    lines << tr(QStringLiteral("الفائدة"), QStringLiteral("Interest")) + colon + money(std::max(0.0, plan.principalAmount - base));
    lines << tr(QStringLiteral("إجمالي التقسيط"), QStringLiteral("Installment total")) + colon + money(plan.principalAmount);
    lines << tr(QStringLiteral("القسط الشهري"), QStringLiteral("Monthly payment")) + colon + money(plan.monthlyAmount);
    lines << tr(QStringLiteral("مدة التقسيط"), QStringLiteral("Term")) + colon + QString::number(plan.months);
    lines << tr(QStringLiteral("المدفوع"), QStringLiteral("Paid")) + colon + money(progress.paidAmount);
    lines << tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + colon + money(progress.remainingAmount);
    lines << tr(QStringLiteral("المستحق الآن"), QStringLiteral("Due now")) + colon + money(progress.dueNowAmount);
    // Shared by the two counts below, so three paid months of twelve read as 3/12.
    const QString months = QStringLiteral("/") + QString::number(plan.months);
    lines << tr(QStringLiteral("الأقساط المدفوعة"), QStringLiteral("Paid installments")) + colon
                 + QString::number(progress.paidMonths) + months;
    lines << tr(QStringLiteral("الأقساط المستحقة"), QStringLiteral("Due installments")) + colon
                 + QString::number(progress.dueInstallmentsCount) + months;
    // Counts payment records, not months, so it can differ from the paid installments above.
    lines << tr(QStringLiteral("الدفعات المسجلة"), QStringLiteral("Recorded payments")) + colon + QString::number(payments.size());
    // Zero or less means there is no further due date, and formatting it would print a meaningless
    // day.
    lines << tr(QStringLiteral("الاستحقاق القادم"), QStringLiteral("Next due")) + colon
                 + (progress.nextDueAtMs > 0 ? date(progress.nextDueAtMs) : tr(QStringLiteral("لا يوجد"), QStringLiteral("None")));
    lines << separator;
    lines << tr(QStringLiteral("تفاصيل الدفعات"), QStringLiteral("Payment details"));
    lines << separator;
    if (payments.empty()) {
        lines << tr(QStringLiteral("لا توجد دفعات مسجلة لهذه الخطة"), QStringLiteral("No payments recorded for this plan"));
    } else {
        int i = 0;
        for (const InstallmentPaymentModel& p : payments) {
            // The number is filled in before the date is appended, so nothing in the date can be
            // taken for a placeholder. The pre-increment starts the count at 1.
            lines << QStringLiteral("[%1] ").arg(++i) + date(p.createdAtMs);
            lines << tr(QStringLiteral("المبلغ"), QStringLiteral("Amount")) + colon + money(p.amount);
            if (!p.receiptNo.trimmed().isEmpty())
                lines << tr(QStringLiteral("رقم الوصل"), QStringLiteral("Receipt no")) + colon + p.receiptNo.trimmed();
            if (!p.note.trimmed().isEmpty())
                lines << tr(QStringLiteral("ملاحظة"), QStringLiteral("Note")) + colon + p.note.trimmed();
            // Closes each payment, including the last, which also sets the list apart from the
            // final line.
            lines << separator;
        }
    }
    lines << QStringLiteral("نظام كورفانتا rez | إدارة مراكز الصيانة");
    return lines.join(QLatin1Char('\n'));
}

// --- chat and print ----------------------------------------------------------------------------

void InstallmentOperations::showUnavailable() const
{
    m_workshop.showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                            QStringLiteral("This feature is not available in this version yet")),
                         false);
}

// A customer without a phone is skipped silently. Missing reminder texts are told to the user,
// while an error on opening the chat goes only to the log and does not reach the caller.
void InstallmentOperations::contactCustomerWhatsApp(const InstallmentPlanProgress& progress) const
{
    if (progress.plan.customerPhone.trimmed().isEmpty())
        return;
    const ReminderTexts* texts = messaging().texts();
    if (!texts) {
        showUnavailable();
        return;
    }
    try {
        messaging().contactCustomerWhatsApp(progress.plan.customerPhone, texts->installmentMessage(progress));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Opening the installment chat failed:" << e.what();
    }
}

// The helper is optional and is tested at each call. It receives the plan itself, not the text
// built by buildInstallmentHistoryReportMessage. A failed print is logged and not rethrown, so the
// caller cannot tell it from a successful one.
void InstallmentOperations::printInstallmentHistory(const InstallmentPlanModel& plan)
{
    if (!m_prints) {
        showUnavailable();
        return;
    }
    try {
        m_prints->printInstallmentHistory(plan);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The installment history print failed:" << e.what();
    }
}
